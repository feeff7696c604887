#pragma once
// XML read and written as a stream of elements, for the interchange formats.
// Text is UTF-8 both ways. The reader never expands entities other than the
// five predefined ones and character references: a document type
// declaration (where entities would be declared) ends the reading with an
// error before anything in it is used, and so does any reference to an
// undeclared entity. The reader keeps no tree: memory stays at what the
// caller keeps plus the current element.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

struct TXmlAttribute {
    std::string Name;
    std::string Value;
};

class TXmlReader {
public:
    enum class TToken { StartElement, EndElement, EndOfDocument, Error };

    // The next piece of the document, empty at its end; a piece stays valid
    // until the next call. The reader asks for a piece only when it has used
    // up the last, so a large file is never held whole.
    using TPieces = std::function<std::span<const uint8_t>()>;

    explicit TXmlReader(TPieces pieces);
    ~TXmlReader();
    TXmlReader(const TXmlReader&) = delete;
    TXmlReader& operator=(const TXmlReader&) = delete;

    // The next start or end of an element; text, comments and processing
    // instructions are passed over. EndOfDocument only after a well-formed
    // document; Error (and again Error afterwards) for anything else.
    TToken Next();
    // The current element's name and, at its start, its attributes in
    // document order.
    const std::string& Name() const { return name_; }
    std::span<const TXmlAttribute> Attributes() const { return {attributes_.data(), count_}; }
    // Elements open around the current one; 1 for the root element.
    int Depth() const { return depth_; }
    // Why reading stopped, with the line number, after Error.
    const std::string& Error() const { return error_; }
    int64_t Line() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
    std::string name_;
    std::vector<TXmlAttribute> attributes_; // the first count_ are the current ones
    size_t count_ = 0;
    int depth_ = 0;
    std::string error_;
};

// `bytes` as pieces of 64 KiB; they must stay alive as long as the pieces.
TXmlReader::TPieces PiecesOf(std::span<const uint8_t> bytes);

// Writes a UTF-8 document with the XML declaration, one element per line,
// indented by depth. Attribute values are escaped as needed.
class TXmlWriter {
public:
    // Receives the document a piece at a time, as it is written.
    using TOutput = std::function<void(std::span<const uint8_t>)>;

    TXmlWriter(); // keeps the document for Finish
    explicit TXmlWriter(TOutput output);
    ~TXmlWriter();
    TXmlWriter(const TXmlWriter&) = delete;
    TXmlWriter& operator=(const TXmlWriter&) = delete;

    void StartElement(std::string_view name);
    void Attribute(std::string_view name, std::string_view value);
    void Attribute(std::string_view name, int64_t value);
    void EndElement();
    // Closes every open element and hands over the document (empty when it
    // went to an output).
    std::vector<uint8_t> Finish();

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

} // namespace lw
