// Headless Chromium driven through its DevTools protocol over a pipe (--remote-debugging-pipe:
// requests and replies are NUL-terminated JSON on file descriptors 3 and 4), so the test needs
// no driver package and never downloads a browser: it runs the system's chromium.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Chromium {
  static async launch({ width = 540, height = 960, userDataDir } = {}) {
    const browser = new Chromium();
    browser.ownDataDir = !userDataDir;
    browser.userDataDir = userDataDir ?? mkdtempSync(join(tmpdir(), 'roadmerge-chromium-'));
    const args = [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${browser.userDataDir}`,
      `--window-size=${width},${height}`, '--no-first-run', '--no-default-browser-check',
      // WebGL2 on the CPU: there is no GPU on test machines.
      '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
      // As on a phone: a page may start sound only after a touch, click or key.
      '--autoplay-policy=user-gesture-required',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      'about:blank',
    ];
    // Chromium's sandbox cannot start as root; any other user keeps it.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    browser.process = spawn(process.env.ROADMERGE_CHROMIUM ?? 'chromium', args,
                            { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    browser.stderr = '';
    browser.process.stderr.on('data', (d) => { browser.stderr = (browser.stderr + d).slice(-20000); });
    browser.exited = new Promise((resolve) => browser.process.once('exit', resolve));
    browser.nextId = 1;
    browser.pending = new Map();
    browser.listeners = [];
    let buffer = '';
    browser.process.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        browser.dispatch(message);
      }
    });
    browser.process.once('exit', (code) => {
      for (const { reject } of browser.pending.values()) reject(new Error(`chromium exited (${code}): ${browser.stderr.slice(-2000)}`));
      browser.pending.clear();
    });
    await browser.send('Browser.getVersion');
    return browser;
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.pending.get(message.id);
      if (!waiter) return;
      this.pending.delete(message.id);
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.process.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // A new tab, attached; its events go to `onEvent(method, params)`.
  // Each in a window of its own: a second tab of one window would hide the first, and a
  // hidden page gets no animation frames.
  async newPage(onEvent = () => {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', newWindow: true });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    this.listeners.push((m) => { if (m.sessionId === sessionId) onEvent(m.method, m.params); });
    return new Page(this, sessionId, targetId);
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 5000))]);
    } catch { /* already gone */ }
    const timer = setTimeout(() => this.process.kill('SIGKILL'), 5000);
    await this.exited;
    clearTimeout(timer);
    if (this.ownDataDir) rmSync(this.userDataDir, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  // The value of a JavaScript expression (awaited when it is a promise).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  async touch(x, y, { holdMs = 30 } = {}) {
    const point = { x, y, id: 0 };
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await new Promise((r) => setTimeout(r, holdMs));
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A key press as a keyboard sends it (down, then up): key 'r', code 'KeyR', keyCode 82.
  async key(key, code, keyCode) {
    for (const type of ['keyDown', 'keyUp'])
      await this.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode });
  }

  async close() { await this.browser.send('Target.closeTarget', { targetId: this.targetId }); }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}
