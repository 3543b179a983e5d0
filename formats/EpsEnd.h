// Whether a PostScript file ends where its structure comments say it ends. A copy cut
// short still converts: this is what tells it from the whole file.
#pragma once
#include <string>
#include <string_view>

// What Bytes lack of the end their structure promises, empty when they end as promised
// (or promise nothing): an "(atend)" in the header promises a %%Trailer, every
// %%Begin... its %%End..., "%%Pages: N" as many %%Page comments once it gives any, a
// writer that always ends its files with the same line (named by a %%Creator: comment,
// in the header or after a few lines of PostScript that wrap the writer's file; the
// line a comment, or matplotlib's "showpage") that line, the binary header of an EPS file as many bytes
// of PostScript as it names, a PDF its %%EOF. The structure comments alone promise no
// end: %%Trailer and %%EOF are optional, and whole files of some writers have neither.
// The document ends at its own %%EOF: what follows is no part of it (Illustrator's
// private data, whose header repeats the file's), only private data begun there
// ("%AI9_PrivateDataBegin") promises its end line.
std::string PostScriptMissingEnd(std::string_view Bytes);
