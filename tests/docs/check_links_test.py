#!/usr/bin/env python3
"""Guards the link check against passing a broken link, or failing a sound one: on a small tree
whose every kind of link is known, it must report exactly the broken ones."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_links  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixture")


class BrokenLinks(unittest.TestCase):
    def problems(self, document):
        return check_links.broken_links(FIXTURE, os.path.join(FIXTURE, document))

    def test_reports_missing_files_headings_and_anchors_in_pictures_alone(self):
        self.assertEqual(self.problems("README.md"), [
            "README.md:6: docs/missing.md: no such file or folder",
            "README.md:6: docs/guide.md#tear-it-down: no heading with the anchor #tear-it-down",
            "README.md:7: docs/picture.txt#top: an anchor in a file that is not a Markdown document",
            "README.md:7: #elsewhere: no heading with the anchor #elsewhere",
        ])

    def test_follows_links_up_a_folder_and_into_another_document(self):
        self.assertEqual(self.problems("docs/guide.md"), [
            "docs/guide.md:9: ../bench/README.md#results: no heading with the anchor #results",
        ])
        self.assertEqual(self.problems("bench/README.md"), [])


if __name__ == "__main__":
    unittest.main()
