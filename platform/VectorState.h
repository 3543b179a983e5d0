// Library code that uses the wide vector registers (the window's painting, the toolkit's
// start-up) may return with their upper halves still in use. On many x86-64 processors
// every later scalar floating-point instruction then runs slowly, up to ten times on
// some: geometry that follows a repaint crawls. Long work calls this first; it costs a
// cycle where it applies and nothing elsewhere.
#pragma once

void LeaveWideVectorState();
