// lighthouse.mjs RUNS URL...: Lighthouse on each page with its desktop and its mobile preset
// (simulated throttling), RUNS times each, the pages alternated, in Debian's Chromium; prints
// one JSON object: for each preset and page, the medians of the figures below.
import lighthouse from 'lighthouse';
import desktop from 'lighthouse/core/config/desktop-config.js';
import * as chromeLauncher from 'chrome-launcher';

const [runs, ...urls] = process.argv.slice(2);
const audits = {
    fcp: 'first-contentful-paint', lcp: 'largest-contentful-paint', tbt: 'total-blocking-time',
    si: 'speed-index', bytes: 'total-byte-weight',
};
const median = values => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const chrome = await chromeLauncher.launch({
    chromePath: process.env.CIPHERDISK_CHROMIUM || '/usr/bin/chromium',
    // Chromium will not start as root with its sandbox; a user's run keeps it.
    chromeFlags: ['--headless=new', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
                  '--disable-gpu',
                  "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"],
});
const results = {};
try {
    for (const [preset, config] of [['desktop', desktop], ['mobile', undefined]]) {
        const seen = Object.fromEntries(urls.map(url => [url, []]));
        for (let i = 0; i < Number(runs); ++i) {
            for (const url of urls) {
                const run = await lighthouse(url, {port: chrome.port, output: 'json',
                                                   logLevel: 'error'}, config);
                const lhr = run.lhr;
                const figures = {};
                for (const [name, id] of Object.entries(audits))
                    figures[name] = lhr.audits[id].numericValue;
                for (const [id, category] of Object.entries(lhr.categories))
                    figures[id] = Math.round(category.score * 100);
                seen[url].push(figures);
            }
        }
        results[preset] = {};
        for (const url of urls) {
            results[preset][url] = {};
            for (const name of Object.keys(seen[url][0]))
                results[preset][url][name] = median(seen[url].map(f => f[name]));
        }
    }
} finally {
    await chrome.kill();
}
console.log(JSON.stringify(results));
