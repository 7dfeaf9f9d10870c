// The lesson panel: the shipped lessons, read by the core's own lesson reader (the desktop's),
// the step's text, Previous and Next, and the question whose answer opens on a click. A link
// opens a lesson at a step: #lesson=holes&step=3. Each step opens its scene through
// the scenes' `openScene`, drawn as "Start" draws; between steps the hand is free on the view.
import { announce } from './errors.js';
import { openScene } from './scenes.js';
import { note } from './status.js';

const $ = (id) => document.getElementById(id);

// The lesson and the step (from 1) a link names, or null.
export function lessonInLink(hash) {
  const keys = new URLSearchParams(hash.replace(/^#/, ''));
  if (!keys.has('lesson')) return null;
  const step = Number.parseInt(keys.get('step') ?? '1', 10);
  return { name: keys.get('lesson'), step: Number.isFinite(step) ? step : 1 };
}

export function createLessons(core, showError) {
  const choice = $('LessonChoice');
  const body = $('LessonStep');
  const stepTitle = $('LessonStepTitle');
  const text = body.querySelector('.text');
  const question = body.querySelector('.question');
  const answerButton = body.querySelector('.show-answer');
  const answer = body.querySelector('.answer');
  const previous = $('LessonPrevious');
  const next = $('LessonNext');
  const read = new Map(); // name -> the lesson as the core read it, or its error
  let open = null; // {name, lesson}
  let index = 0;

  async function lessonNamed(name) {
    if (!read.has(name)) {
      const file = `${name}.md`;
      try {
        const response = await fetch(new URL(`lessons/${file}`, import.meta.url));
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        read.set(name, core.readLesson(await response.text(), file));
      } catch (error) {
        read.set(name, { error: `The lesson "${file}" cannot be opened: ${error.message}.` });
      }
    }
    return read.get(name);
  }

  function showStep(i) {
    const { lesson, name } = open;
    index = Math.min(Math.max(i, 0), lesson.steps.length - 1);
    const step = lesson.steps[index];
    const heading = `Step ${index + 1} of ${lesson.steps.length}${step.title ? `: ${step.title}` : ''}`;
    stepTitle.textContent = heading;
    // The core's HTML: a few plain elements, every text escaped, no script and no handler.
    text.innerHTML = (index === 0 ? lesson.introductionHtml : '') + step.html;
    question.innerHTML = step.questionHtml;
    answer.innerHTML = step.answerHtml;
    body.querySelector('.asks').hidden = !step.questionHtml;
    answer.hidden = true;
    answerButton.setAttribute('aria-expanded', 'false');
    previous.disabled = index === 0;
    next.disabled = index === lesson.steps.length - 1;
    body.hidden = false;
    note('lessonStep', `${name}:${index + 1}`);
    announce(`${lesson.title}. ${heading}`);
    openScene(step.scene, `${name}.md, step ${index + 1}`);
  }

  async function openLesson(name, step = 1) {
    const lesson = await lessonNamed(name);
    if (!lesson) {
      showError(`There is no lesson "${name}".`);
      return;
    }
    if (lesson.error) {
      showError(lesson.error);
      return;
    }
    open = { name, lesson };
    choice.value = name;
    showStep(step - 1);
  }

  previous.addEventListener('click', () => showStep(index - 1));
  next.addEventListener('click', () => showStep(index + 1));
  answerButton.addEventListener('click', () => {
    answer.hidden = false;
    answerButton.setAttribute('aria-expanded', 'true');
  });
  choice.addEventListener('change', () => choice.value && openLesson(choice.value));

  return {
    // The shipped lessons offered by title; then the lesson a link names, if any, its step drawn.
    async start() {
      const names = core.builtinLessons();
      const lessons = await Promise.all(names.map(lessonNamed));
      names.forEach((name, i) => choice.add(new Option(lessons[i].title || name, name)));
      const linked = lessonInLink(location.hash);
      if (linked && names.includes(linked.name)) await openLesson(linked.name, linked.step);
      else if (linked) showError(`There is no lesson "${linked.name}".`);
      addEventListener('hashchange', () => {
        const again = lessonInLink(location.hash);
        if (again && (again.name !== open?.name || again.step !== index + 1)) openLesson(again.name, again.step);
      });
      note('lessons', names.length);
    },
  };
}
