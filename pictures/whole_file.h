#pragma once
// Writing a file whole or not at all: the view saved from the program and the files of the
// command-line renderer go the same way.
#include <QByteArray>
#include <QString>

namespace terrella {

// Writes `bytes` to `fileName` through a temporary file in the same folder and a rename, so
// that the name holds either the whole new file or what it held before; a replaced file
// keeps its permissions. Raises "Cannot create file %s" when the folder takes no file and
// "Stream write error" when the bytes do not all reach the disk.
void WriteWholeFile(const QString& fileName, const QByteArray& bytes);

}  // namespace terrella
