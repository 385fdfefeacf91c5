#!/usr/bin/env python3
"""Writes a data file of a few megabytes made at random from a seed, with what real logs hold
now and then: failures, blank and comment lines, an `end` or `stop` line, carriage returns,
long lines, a header, unsorted x, values that overflow or are not numbers. Prints the command
file's lines that plot it, with PATH where the data file's name goes.

    random_log.py SEED OUT [MIN_BYTES MAX_BYTES]

The same seed gives the same file on any machine (Python's own generator, no locale).
"""
import random
import sys

seed, out = int(sys.argv[1]), sys.argv[2]
min_bytes = int(sys.argv[3]) if len(sys.argv) > 3 else 4_300_000
max_bytes = int(sys.argv[4]) if len(sys.argv) > 4 else 7_000_000
r = random.Random(seed)

style = r.choice(['', '', '', 'xint', 'xtime', 'xtimemilli', 'xdate'])
target = r.randint(min_bytes, max_bytes)
columns = r.randint(1, 4)
bad_rate = r.choice([0, 0, 0.00001, 0.0001, 0.001])
blank_rate = r.choice([0, 0.001, 0.01, 0.1])
comment_rate = r.choice([0, 0.001, 0.02])
endings = r.choice([['\n'], ['\n'], ['\r\n'], ['\n', '\r\n'], ['\n', '\n', '\r\n', '\r']])
separators = r.choice([[' '], ['\t'], [','], [', ', ' ', '\t', ',,'], ['  ']])
long_rate = r.choice([0, 0, 0.00001])
end_at = r.choice([None, None, None, r.randint(1000, 300000)])
header = r.random() < 0.3
x = r.uniform(-1e6, 1e6)


def x_value():
    global x
    if r.random() < 0.01:
        x -= r.uniform(0, 100)  # out of order now and then
    else:
        x += r.uniform(0, 10)
    if style == 'xint':
        return str(int(x)) if r.random() > 0.001 else str(round(x, 2))
    if style in ('xtime', 'xtimemilli'):
        s = abs(x) % 86400
        form = r.choice(['%02d:%02d:%09.6f', '%d:%02d:%02.0f', '%02d:%02d:%06.3f'])
        return form % (int(s // 3600), int(s % 3600 // 60), s % 60)
    if style == 'xdate':
        return '%d/%d/%04d' % (r.randint(1, 13), r.randint(1, 31), r.randint(1890, 2100))
    return r.choice(['%.3f', '%.17g', '%e', '%g']) % x


def y_value():
    if r.random() < 0.02:
        return r.choice(['nan', 'inf', '-inf', '1e308', '1e309', '-0', '+5', '.5', '5.', '0x10',
                         '1e-320'])
    return '%.*f' % (r.randint(0, 6), r.gauss(0, 1000))


def bad_line():
    return r.choice(['abc', '1 2x', 'x y z', '--', '1..2 3', '12:61:00 4', '99/99/9999 1',
                     '"q" 1', '\u00e9 1'])


parts = []
if header:
    parts.append(r.choice(['time value', 'x,y,z', '"a b",c', 'name\tlevel\tother']) + '\n')
size = 0
line = 0
while size < target:
    line += 1
    c = r.random()
    if end_at is not None and line == end_at:
        text = r.choice(['end', '  end of data', 'END', 'end\t1', 'stop', ' stop now'])
    elif c < bad_rate:
        text = bad_line()
    elif c < bad_rate + blank_rate:
        text = r.choice(['', ' ', '\t', '  '])
    elif c < bad_rate + blank_rate + comment_rate:
        text = r.choice(['#', ';', '.', ':']) + ' comment %d' % line
    elif r.random() < long_rate:
        text = x_value() + ' ' + y_value() + ' ' + 'z' * r.randint(5000, 300000)
    else:
        tokens = [x_value()] + [y_value() for _ in range(columns - 1)]
        if r.random() < 0.001:
            tokens = tokens[:max(1, len(tokens) - 1)]
        text = r.choice(separators).join(tokens)
        if r.random() < 0.001:
            text = '  ' + text + ' '
    ending = r.choice(endings)
    parts.append(text + ending)
    size += len(text) + len(ending)
content = ''.join(parts)
if r.random() < 0.2:
    content = content.rstrip('\r\n')  # no line feed after the last line
with open(out, 'w', encoding='utf-8', newline='') as f:
    f.write(content)

kind = r.choice(['line', 'line', 'line', 'dots', 'bars', 'vline', 'hline', 'vspike', 'polygon'])
options = kind
if columns >= 2 and r.random() < 0.5:
    def modifier():
        return r.choice(['', '', '*1000', '/2', '+5', '-1'])
    options += ' %d%s:%d%s' % (r.choice([0, 1, 1, 2]), modifier(), r.randint(1, columns),
                               modifier())
if columns >= 3 and r.random() < 0.3:
    options += ' sizecol 3'
if columns >= 3 and r.random() < 0.2:
    options += ' colorcol 2'
if style:
    print(style)
print('plot PATH ' + options)
