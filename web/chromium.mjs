// Launching the system's Chromium (Debian's package, found on PATH) for the browser test and the
// measurements; playwright-core never downloads a browser of its own here.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

export function findChromium() {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {}
    }
  }
  throw new Error('chromium is not on PATH: run scripts/setup');
}

// Headless, with WebGL 2 on SwiftShader through ANGLE: these machines have no GPU.
export function launchChromium() {
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required'],
  });
}

// A phone in portrait: 390x844 CSS pixels at three device pixels each, touch screen.
export const PHONE = { width: 390, height: 844, scale: 3 };
export function phoneContext(browser, extra = {}) {
  return browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    isMobile: true,
    hasTouch: true,
    ...extra,
  });
}
