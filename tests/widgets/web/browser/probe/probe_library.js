// The probe's log in the page: each line with the time it was written, for the driver to read.
mergeInto(LibraryManager.library, {
  probe_note: function (line) {
    var end = line;
    while (HEAPU8[end]) ++end;
    if (!window.probeLog) window.probeLog = [];
    window.probeLog.push({at: performance.now(),
                          line: new TextDecoder().decode(HEAPU8.subarray(line, end))});
  }
});
