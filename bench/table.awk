# Folds the figures of repeated runs into one table. Input, one line per figure and run, tab
# separated: figure, unit, game value, baseline value or "-", target or "-". A target applies to
# the median: "<X", "<=X", "=X", "range:A:B", "ratio<=X" (the median of the run-by-run ratios to
# the baseline), "excess<=X" (median minus baseline median); "T1 or T2" is met if either is.

function sorted(list, n,    i, j, v) {
    for (i = 2; i <= n; i++) {
        v = list[i]
        for (j = i - 1; j >= 1 && list[j] > v; j--) list[j + 1] = list[j]
        list[j + 1] = v
    }
}

function median(list, n) {
    if (n == 0) return "-"
    return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
}

function fmt(x,    a) {
    if (x == "-" || x == "") return "-"
    a = x < 0 ? -x : x
    if (a == 0) return "0"
    if (a >= 1000) return sprintf("%.0f", x)
    if (a >= 100) return sprintf("%.1f", x)
    if (a >= 1) return sprintf("%.2f", x)
    return sprintf("%.3g", x)
}

function meets(target, med, base, rmed,    parts, n, i, t, r) {
    n = split(target, parts, / or /)
    for (i = 1; i <= n; i++) {
        t = parts[i]
        if (t ~ /^ratio<=/) { r = rmed != "-" && rmed <= substr(t, 8) + 0 }
        else if (t ~ /^excess<=/) { r = base != "-" && med - base <= substr(t, 9) + 0 }
        else if (t ~ /^range:/) { split(t, b, ":"); r = med >= b[2] + 0 && med <= b[3] + 0 }
        else if (t ~ /^<=/) { r = med <= substr(t, 3) + 0 }
        else if (t ~ /^</) { r = med < substr(t, 2) + 0 }
        else if (t ~ /^=/) { r = med == substr(t, 2) + 0 }
        else r = 0
        if (r) return 1
    }
    return 0
}

{
    if (!($1 in count)) { order[++figures] = $1; count[$1] = 0 }
    if ($3 == "") next
    k = ++count[$1]
    unit[$1] = $2
    target[$1] = $5
    game[$1, k] = $3 + 0
    if ($4 != "-" && $4 != "") {
        base[$1, ++bases[$1]] = $4 + 0
        if ($4 + 0 != 0) ratio[$1, ++ratios[$1]] = ($3 + 0) / ($4 + 0)
    }
}

END {
    printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", "Figure", "Unit", "Median", "Min", \
        "Max", "Baseline median", "Ratio median (min-max)", "Target", "Met"
    print "|---|---|---:|---:|---:|---:|---:|---|---|"
    for (f = 1; f <= figures; f++) {
        name = order[f]
        n = count[name]
        delete g; delete bl; delete rl
        for (i = 1; i <= n; i++) g[i] = game[name, i]
        for (i = 1; i <= bases[name]; i++) bl[i] = base[name, i]
        for (i = 1; i <= ratios[name]; i++) rl[i] = ratio[name, i]
        sorted(g, n); sorted(bl, bases[name]); sorted(rl, ratios[name])
        med = median(g, n)
        bmed = bases[name] ? median(bl, bases[name]) : "-"
        rmed = ratios[name] ? median(rl, ratios[name]) : "-"
        rtext = rmed == "-" ? "-" : sprintf("%.2f (%.2f-%.2f)", rmed, rl[1], rl[ratios[name]])
        t = target[name]
        verdict = (t == "-" || n == 0) ? "" : (meets(t, med, bmed, rmed) ? "yes" : "**no**")
        printf "| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", name, unit[name], fmt(med), \
            fmt(n ? g[1] : "-"), fmt(n ? g[n] : "-"), fmt(bmed), rtext, (t == "-" ? "" : t), verdict
    }
}
