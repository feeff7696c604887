#pragma once
// File names between the program and Qt. The program keeps names as the
// bytes the system gives (std::string); Qt holds them as QString, decoded in
// the platform's file-name encoding. Going through these keeps a name whose
// bytes are that encoding intact both ways; a name that is not (say Latin-1
// bytes under UTF-8) cannot pass through a QString unchanged, so a dialog's
// answer is mapped back to the bytes it was shown (ChosenFileName).
#include <QString>

#include <string>

namespace lw {

QString QtFileName(const std::string& path);     // QFile::decodeName
std::string NativeFileName(const QString& name); // QFile::encodeName

// The bytes of the path a file dialog chose. `initialFile` and
// `initialFolder` are what the dialog was opened on (either may be empty):
// when the answer is the initial file, its bytes are returned as they were;
// when it lies in the initial folder, the folder's bytes are kept and only
// the typed name is encoded; otherwise the answer is encoded.
std::string ChosenFileName(const QString& chosen, const std::string& initialFile,
                           const std::string& initialFolder);

} // namespace lw
