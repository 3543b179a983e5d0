// The HTTP client and the desktop's file opener on Qt.
#pragma once
#include <memory>
#include <string>

class THttpClient;

std::unique_ptr<THttpClient> MakeQtHttpClient();
bool QtOpenDocument(const std::string& Path);
