"""Figures of the terminal in a browser, measured on this machine.

  page size        the example's page, plain and gzip-compressed
  web write        `formwick-cli web` for the example (median of 5)
  first frame      opening the page to the first frame of the start-up
                   screen, in headless Chromium (median of 5 openings),
                   from performance.now() inside the page
  key to frame     a click on a key of the face to the changed display
                   (median over 50 keys), inside the page

usage: /usr/bin/python3 measure_page.py --cli FORMWICK_CLI --module MODULE.js
       --examples DIR --work DIR
"""
import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web", "browser"))
import browser_test  # noqa: E402  (the test's page driver and Chromium set-up)


def main():
    parser = argparse.ArgumentParser()
    for option in ("--cli", "--module", "--examples", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    os.environ["FORMWICK_WEB_MODULE"] = args.module
    page = os.path.join(args.work, "stock.html")

    writes = []
    for _ in range(5):
        start = time.perf_counter()
        browser_test.make_page(args, os.path.join(args.examples, "stock.json"), page)
        writes.append((time.perf_counter() - start) * 1000)
    with open(page, "rb") as f:
        content = f.read()
    print("page size        %d bytes, %d bytes gzip-compressed" % (len(content), len(gzip.compress(content, 9))))
    print("web write        %.0f ms (median of 5)" % statistics.median(writes))

    driver = browser_test.start_chromium(args.work)
    try:
        firsts = []
        for _ in range(5):
            opened = browser_test.Page(driver, page)
            firsts.append(opened.js("return window.formwickTest.timings.firstFrame"))
        print("first frame      %.0f ms after navigation start (median of 5)" % statistics.median(firsts))
        opened.settle()
        # The main menu after the start-up screen's five seconds.
        before = opened.js("return window.formwickTest.frames()")
        opened.until(lambda: opened.js("return window.formwickTest.frames()") != before, "the main menu", 15)
        opened.settle()
        opened.js("window.formwickTest.timings.keyToFrame.length = 0")
        for i in range(50):
            opened.click_key(browser_test.KEYS["DOWN" if i % 2 == 0 else "UP"])
        delays = opened.js("return window.formwickTest.timings.keyToFrame")
        print("key to frame     %.1f ms (median over %d keys), longest %.1f ms" %
              (statistics.median(delays), len(delays), max(delays)))
    finally:
        driver.quit()


if __name__ == "__main__":
    main()
