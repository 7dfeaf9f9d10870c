// Lighthouse on the published page (`make web-audit`): the folder served as a host would
// serve it (web/serve.mjs), audited with Debian's Chromium as a phone (Lighthouse's default:
// a mid-range phone on a slow 4G network, simulated) and as a desktop. Prints each
// category's score and the timings; the reports go beside the folder, in web-audit/.
// Usage: node audit.mjs PUBLISHED_FOLDER [RUNS]   (RUNS audits of each; the median is shown)
// CPU_SLOWDOWN sets the phone's CPU slowdown (Lighthouse's default: 4, meant for a fast
// desktop); the report's benchmark index of this machine tells what to set (bench/README.md).
import fs from 'node:fs';
import path from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import * as constants from 'lighthouse/core/config/constants.js';
import { CHROMIUM, CHROMIUM_ARGS, serve } from '../../web/test/browser.mjs';

const folder = path.resolve(process.argv[2] || 'build/web-dist');
const runs = Number(process.argv[3] || 3);
const slowdown = process.env.CPU_SLOWDOWN ? Number(process.env.CPU_SLOWDOWN) : undefined;
const mobileConfig =
  slowdown === undefined
    ? undefined
    : {
        extends: 'lighthouse:default',
        settings: { throttling: { ...constants.throttling.mobileSlow4G, cpuSlowdownMultiplier: slowdown } },
      };
const reports = path.join(path.dirname(folder), 'web-audit');
fs.mkdirSync(reports, { recursive: true });

const { address, stop } = await serve(folder);

const timings = {
  'first-contentful-paint': 'FCP',
  'largest-contentful-paint': 'LCP',
  'total-blocking-time': 'TBT',
  'speed-index': 'SI',
  'cumulative-layout-shift': 'CLS',
};
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

try {
  for (const [formFactor, config] of [
    ['mobile', mobileConfig],
    ['desktop', desktopConfig],
  ]) {
    const results = [];
    for (let run = 0; run < runs; run++) {
      // A fresh browser each run: nothing cached, no service worker yet, as on a first visit.
      const chrome = await chromeLauncher.launch({ chromePath: CHROMIUM, chromeFlags: ['--headless=new', ...CHROMIUM_ARGS] });
      try {
        const result = await lighthouse(address, { port: chrome.port, output: ['json', 'html'], logLevel: 'error' }, config);
        fs.writeFileSync(path.join(reports, `${formFactor}-${run + 1}.html`), result.report[1]);
        fs.writeFileSync(path.join(reports, `${formFactor}-${run + 1}.json`), result.report[0]);
        results.push(result.lhr);
      } finally {
        await chrome.kill();
      }
    }
    const categories = Object.keys(results[0].categories);
    const scores = categories.map((id) => `${id} ${median(results.map((lhr) => lhr.categories[id].score)).toFixed(2)}`);
    const times = Object.entries(timings).map(([id, name]) => {
      const value = median(results.map((lhr) => lhr.audits[id].numericValue));
      return id === 'cumulative-layout-shift' ? `${name} ${value.toFixed(3)}` : `${name} ${Math.round(value)} ms`;
    });
    const { benchmarkIndex } = results[0].environment;
    const { cpuSlowdownMultiplier } = results[0].configSettings.throttling;
    console.log(
      `${formFactor} (median of ${runs}, benchmark index ${Math.round(benchmarkIndex)}, CPU slowdown ${cpuSlowdownMultiplier}): ${scores.join(', ')}; ${times.join(', ')}`,
    );
    // What kept a category from a full score, in the last run.
    for (const id of categories) {
      const lhr = results.at(-1);
      const missed = lhr.categories[id].auditRefs.filter(
        ({ id: audit, weight }) => weight > 0 && lhr.audits[audit].score !== null && lhr.audits[audit].score < 1,
      );
      if (missed.length) console.log(`  ${id}: ${missed.map(({ id: audit }) => `${audit} ${lhr.audits[audit].score}`).join(', ')}`);
    }
  }
  console.log(`Reports: ${reports}`);
} finally {
  stop();
}
