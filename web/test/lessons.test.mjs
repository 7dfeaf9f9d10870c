// Lessons in the page: the shipped lessons read by the core's own reader, a link that opens a
// lesson at a step and draws that step's scene as terrella-render draws it, the answer on a
// click, the panel beside the view or below it, and nothing for axe to find. Headless
// Chromium, as in page.test.mjs; the screenshots go to lesson-screenshots/ beside the page's
// folder (build/), to be looked at.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import fs from 'node:fs';
import { defaults, loadCore, renderNative, root, samples, webDir } from './support.mjs';
import { axeViolations, canvasPixels, countAbove, counted, differingBytes, launch, mark, openPage, serve, shownTexts } from './browser.mjs';

const core = await loadCore();
const pictures = [path.join(samples, 'EarthMap.png'), path.join(samples, 'Conus.png')];
const lessonText = (name) => fs.readFileSync(path.join(root, 'lessons', 'builtin', `${name}.md`), 'utf8');
let server, browser;

before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// The page at `hash`, once the step it names is drawn.
async function openAt(size, hash) {
  const page = await openPage(browser, size);
  await page.goto(`${server.address}${hash}`);
  await countAbove(page, 'passes', 0);
  return page;
}

test('the core reads every shipped lesson as the desktop does: titles, steps, scenes', () => {
  const names = core.builtinLessons();
  assert.deepEqual(names, ['pixel', 'holes', 'light', 'projection', 'sun']);
  for (const name of names) {
    const lesson = core.readLesson(lessonText(name), `${name}.md`);
    assert.equal(lesson.error, '', name);
    assert.ok(lesson.steps.length >= 4 && lesson.steps.length <= 8, name);
  }
  const holes = core.readLesson(lessonText('holes'), 'holes.md');
  assert.deepEqual(holes.steps[2].scene.parameters, { ...defaults, X1: '-0.5', X2: '0.5', Y1: '-0.375' });
  assert.deepEqual(holes.steps[3].scene.compare, { mode: 'divided', divider: 512, filter: 'nearest' });
  assert.match(core.readLesson('# T\n\n## One\n\nNo scene.\n', 'bad.md').error, /^The lesson "bad.md" cannot be read: line 3: step 1 names no scene/);
});

test('a link opens a lesson at a step: its text, its fields, its view drawn as terrella-render draws it', async () => {
  const page = await openAt({ width: 1366, height: 768 }, '#lesson=holes&step=3');
  try {
    assert.equal(await mark(page, 'lessonStep'), 'holes:3');
    // The lesson's keys are the lesson panel's, not a scene's the page does not know.
    assert.doesNotMatch((await mark(page, 'sceneNote')) ?? '', /not known/);
    assert.equal(await page.textContent('#LessonStepTitle'), 'Step 3 of 5: Magnified: holes');
    assert.match(await page.textContent('#LessonStep .text'), /575,544 pixels are holes/);
    assert.equal(await page.inputValue('#LessonChoice'), 'holes');
    const texts = await shownTexts(page);
    assert.deepEqual(texts, { ...defaults, X1: '-0.5', X2: '0.5', Y1: '-0.375' });
    assert.equal(await page.inputValue('#EditY2'), '0.38');
    assert.equal(await page.isChecked('#ShowCoverage'), true);
    assert.equal(differingBytes(await canvasPixels(page), renderNative(texts, ...pictures).rgba), 0);
  } finally {
    await page.close();
  }
});

test('Next and Previous walk the steps, and the answer opens on a click', async () => {
  const page = await openAt({ width: 1366, height: 768 }, '#lesson=pixel&step=1');
  try {
    assert.equal(await page.isVisible('#LessonStep .question'), true);
    assert.equal(await page.isVisible('#LessonAnswer'), false);
    await page.click('#LessonStep .show-answer');
    assert.equal(await page.isVisible('#LessonAnswer'), true);
    assert.match(await page.textContent('#LessonAnswer'), /last written/);
    assert.equal(await page.isDisabled('#LessonPrevious'), true);

    const passes = await counted(page, 'passes');
    await page.click('#LessonNext');
    await countAbove(page, 'passes', passes);
    assert.equal(await page.textContent('#LessonStepTitle'), 'Step 2 of 5: The point on the sphere');
    assert.equal(await page.isVisible('.asks'), false);
    assert.equal(await page.isChecked('#ShowOverlays'), true);
    await page.click('#LessonPrevious');
    assert.equal(await page.isVisible('#LessonAnswer'), false, 'the answer closes again');

    // The choice opens another lesson at its first step.
    await page.selectOption('#LessonChoice', 'sun');
    await page.waitForFunction(() => document.body.dataset.lessonStep === 'sun:1');
    assert.equal(await page.inputValue('#EditBetaLight'), '23.44');
  } finally {
    await page.close();
  }
});

const SCREENS = [
  { name: 'laptop', width: 1366, height: 768, beside: true },
  { name: 'desktop', width: 1920, height: 1080, beside: true },
  { name: 'phone', width: 390, height: 844, touch: true, beside: false },
];
for (const screen of SCREENS) {
  test(`${screen.name} (${screen.width} x ${screen.height}): the lesson panel ${screen.beside ? 'beside' : 'below'} the view, nothing wider than the screen, nothing for axe`, async () => {
    const page = await openAt(screen, '#lesson=light&step=2');
    try {
      await page.click('#LessonStep .show-answer');
      const boxes = await page.evaluate(() => ({
        view: document.getElementById('Image').getBoundingClientRect().toJSON(),
        lessons: document.getElementById('Lessons').getBoundingClientRect().toJSON(),
        scrollWidth: document.documentElement.scrollWidth,
        width: document.documentElement.clientWidth,
      }));
      if (screen.beside) assert.ok(boxes.lessons.left >= boxes.view.right, JSON.stringify(boxes));
      else assert.ok(boxes.lessons.top >= boxes.view.bottom, JSON.stringify(boxes));
      assert.ok(boxes.scrollWidth <= boxes.width, JSON.stringify(boxes));
      assert.deepEqual(await axeViolations(page), []);
      const shots = path.join(path.dirname(webDir), 'lesson-screenshots');
      fs.mkdirSync(shots, { recursive: true });
      const shot = path.join(shots, `lessons-${screen.width}x${screen.height}.png`);
      await page.screenshot({ path: shot, fullPage: !screen.beside });
      console.log(`screenshot: ${shot}`);
    } finally {
      await page.close();
    }
  });
}
