// The open form's answers, kept in the browser's storage as the program reports them, so that
// a tab closed or reloaded mid-form loses nothing; the program forgets them when the form ends.
'use strict';

const keptAnswers = {
  place: 'vkcappgen answers ' + location.pathname,
  keep(name, record) {
    try {
      if (record) localStorage.setItem(this.place, JSON.stringify({ name, record }));
      else localStorage.removeItem(this.place);
    } catch (e) {
      // No storage (a private window, or it is full): nothing is kept.
    }
  },
  kept() {
    try {
      const kept = JSON.parse(localStorage.getItem(this.place));
      return kept && typeof kept.record === 'string' && kept.record ? kept : null;
    } catch (e) {
      return null;
    }
  },
};
