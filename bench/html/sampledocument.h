#pragma once

#include <QByteArray>

// A reference document of about `megabytes` MB in GBK with 12,000 occurrences of "sql" per MB,
// laid out like the content: paragraphs, inline markup and source-code paragraphs.
QByteArray sampleDocument(int megabytes);
