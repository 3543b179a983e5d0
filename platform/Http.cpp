/*
 * Defines the no-data timeout in milliseconds: thirty seconds unless changed.
 */
#include "platform/Http.h"

int HttpTimeoutMs = 30000;
