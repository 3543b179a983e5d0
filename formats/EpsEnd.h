// Whether a PostScript file ends where its structure comments say it ends. A copy cut
// short still converts: this is what tells it from the whole file.
#pragma once
#include <string>
#include <string_view>

// What Bytes lack of the end their structure promises, empty when they end as promised
// (or promise nothing): a document of structure comments (%%EndComments) ends with its
// %%Trailer or %%EOF, an "(atend)" in its header promises a %%Trailer, every %%Begin...
// its %%End..., "%%Pages: N" as many %%Page comments once it gives any, the binary
// header of an EPS file as many bytes of PostScript as it names, a PDF its %%EOF.
std::string PostScriptMissingEnd(std::string_view Bytes);
