// Runs every case of cases.mjs through Node's WHATWG URL and through the
// program's parser (the probe executable named as the first argument), and
// fails on any field where the two disagree. The settled cases are compared
// with the answers written beside them instead.
import { spawnSync } from 'node:child_process';
import { cases, settled } from './cases.mjs';

const FIELDS = ['href', 'protocol', 'username', 'password', 'host', 'hostname', 'port', 'pathname', 'search', 'hash'];

function nodeAnswer([input, base]) {
  try {
    const url = new URL(input, base);
    return Object.fromEntries(FIELDS.map((f) => [f, url[f]]));
  } catch {
    return { failure: true };
  }
}

const checks = [
  ...cases.map((input) => ({ input, expected: nodeAnswer(input), fields: FIELDS, source: 'node' })),
  ...settled.map(({ input, expected }) => ({
    input, expected, fields: FIELDS.filter((f) => f in expected), source: 'standard',
  })),
];

const probe = process.argv[2];
if (!probe) {
  console.error('usage: node compare_with_node.mjs <web_url_probe>');
  process.exit(2);
}
const run = spawnSync(probe, {
  input: checks.map((c) => JSON.stringify(c.input)).join('\n') + '\n',
  encoding: 'utf8',
});
if (run.status !== 0) {
  console.error(`the probe failed (${run.error ?? `status ${run.status}`}): ${run.stderr}`);
  process.exit(2);
}
const answers = run.stdout.trimEnd().split('\n').map((line) => JSON.parse(line));
if (answers.length !== checks.length) {
  console.error(`the probe answered ${answers.length} of ${checks.length} inputs`);
  process.exit(2);
}

const describe = (answer) => (answer.failure ? 'failure' : answer.href);
let mismatches = 0;
checks.forEach(({ input, expected, fields, source }, i) => {
  const actual = answers[i];
  const differing = expected.failure || actual.failure
    ? (Boolean(expected.failure) === Boolean(actual.failure) ? [] : ['failure'])
    : fields.filter((f) => expected[f] !== actual[f]);
  if (differing.length === 0) return;
  ++mismatches;
  const where = input.length > 1 ? `${JSON.stringify(input[0])} against ${JSON.stringify(input[1])}` : JSON.stringify(input[0]);
  console.log(`${where}: ${differing.join(', ')} differ`);
  console.log(`  ${source}: ${describe(expected)}`);
  console.log(`  parser: ${describe(actual)}`);
  for (const f of differing.filter((f) => f !== 'failure' && f !== 'href')) {
    console.log(`    ${f}: ${source} ${JSON.stringify(expected[f])}, parser ${JSON.stringify(actual[f])}`);
  }
});
console.log(`${checks.length - mismatches} of ${checks.length} inputs agree (Node ${process.version})`);
process.exit(mismatches === 0 ? 0 : 1);
