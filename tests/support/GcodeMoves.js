// Prints the moves of G-code programs as the npm package gcode-toolpath reads them, for
// the tests to set against their own reading. Usage: node GcodeMoves.js MODULES FILE...
// (MODULES: the folder holding node_modules). For each file a line "program N", then a
// line a move: "G0 x y z" or "G1 x y z" for a straight move, "G2 x y z cx cy" or
// "G3 ..." for an arc (its end, then its centre), in millimetres.
'use strict';
const path = require('path');
const Toolpath = require(path.join(process.argv[2], 'node_modules', 'gcode-toolpath'));

const files = process.argv.slice(3);
files.forEach((file, n) => {
    const out = [`program ${n}`];
    // A block moves only when it names an axis; a motion word alone sets the mode.
    let axes = false;
    const toolpath = new Toolpath({
        addLine: (modal, v1, v2) => {
            if (axes) out.push(`${modal.motion} ${v2.x} ${v2.y} ${v2.z}`);
        },
        addArcCurve: (modal, v1, v2, v0) => {
            if (axes) out.push(`${modal.motion} ${v2.x} ${v2.y} ${v2.z} ${v0.x} ${v0.y}`);
        },
    });
    for (const g of ['G0', 'G1', 'G2', 'G3']) {
        const handler = toolpath.handlers[g];
        toolpath.handlers[g] = (params) => {
            axes = 'X' in params || 'Y' in params || 'Z' in params;
            handler(params);
        };
    }
    toolpath.loadFromFileSync(file);
    process.stdout.write(out.join('\n') + '\n');
});
