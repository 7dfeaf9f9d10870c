#!/usr/bin/env python3
"""Fails unless every test in ctest's JUnit report ran and passed: a test skipped for lack
of a tool, disabled or not run protects nothing.

Usage: every_test_ran.py REPORT.xml
"""
import sys
import xml.etree.ElementTree as ElementTree


def main(report):
    cases = ElementTree.parse(report).getroot().iter("testcase")
    total, missed = 0, []
    for case in cases:
        total += 1
        status = case.get("status", "")
        if status != "run" or case.find("skipped") is not None:
            missed.append(f"{case.get('name')} ({'skipped' if case.find('skipped') is not None else status})")
    if total == 0:
        print(f"{report}: no test ran")
        return 1
    for name in missed:
        print(f"not run: {name}")
    print(f"{total - len(missed)} of {total} tests ran")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
