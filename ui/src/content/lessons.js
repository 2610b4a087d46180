// Lesson table: the Japanese lessons, each with its words.
import LESSONS_DATA from '../../content/lessons.json' with { type: 'json' };

export const LESSONS = LESSONS_DATA;
