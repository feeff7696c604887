#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

#include "platform/core/xml_stream.h"

namespace lw {

namespace {

// Into `out`, reusing its buffer: a file of a million elements then costs no
// allocations for its names and values.
void AssignUtf8(std::string& out, QStringView text) {
    const QByteArray bytes = text.toUtf8();
    out.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::string Utf8(QStringView text) {
    std::string out;
    AssignUtf8(out, text);
    return out;
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Bytes given to the reader at a time: the reader decodes what it is given
// into UTF-16 at once, so pieces keep that copy small.
constexpr size_t kPieceBytes = size_t{64} << 10;

} // namespace

struct TXmlReader::TImpl {
    QXmlStreamReader Reader;
    TPieces Pieces;
    bool Ended = false; // every piece given
    bool Failed = false;
};

TXmlReader::TPieces PiecesOf(std::span<const uint8_t> bytes) {
    return [bytes, at = size_t{0}]() mutable {
        const std::span<const uint8_t> piece =
            bytes.subspan(at, std::min(kPieceBytes, bytes.size() - at));
        at += piece.size();
        return piece;
    };
}

TXmlReader::TXmlReader(TPieces pieces) : impl_(std::make_unique<TImpl>()) {
    // Names are taken as written: OXS has no namespaces.
    impl_->Reader.setNamespaceProcessing(false);
    impl_->Pieces = std::move(pieces);
}

TXmlReader::~TXmlReader() = default;

int64_t TXmlReader::Line() const {
    return impl_->Reader.lineNumber();
}

TXmlReader::TToken TXmlReader::Next() {
    QXmlStreamReader& r = impl_->Reader;
    auto fail = [this, &r](const std::string& why) {
        impl_->Failed = true;
        error_ = "line " + std::to_string(r.lineNumber()) + ": " + why;
        return TToken::Error;
    };
    if (impl_->Failed) return TToken::Error;
    for (;;) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            AssignUtf8(name_, r.name());
            const QXmlStreamAttributes attributes = r.attributes();
            count_ = static_cast<size_t>(attributes.size());
            if (attributes_.size() < count_) attributes_.resize(count_);
            for (qsizetype i = 0; i < attributes.size(); ++i) {
                AssignUtf8(attributes_[size_t(i)].Name, attributes[i].qualifiedName());
                AssignUtf8(attributes_[size_t(i)].Value, attributes[i].value());
            }
            ++depth_;
            return TToken::StartElement;
        }
        case QXmlStreamReader::EndElement:
            AssignUtf8(name_, r.name());
            count_ = 0;
            --depth_;
            return TToken::EndElement;
        case QXmlStreamReader::EndDocument:
            return TToken::EndOfDocument;
        case QXmlStreamReader::DTD:
            // Refused before any declaration in it can be used.
            return fail("the file has a document type declaration, which could declare "
                        "entities; it is not read");
        case QXmlStreamReader::EntityReference:
            return fail("the file refers to an entity, which is not read");
        case QXmlStreamReader::Invalid:
            if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                if (!impl_->Ended) {
                    const std::span<const uint8_t> piece = impl_->Pieces();
                    impl_->Ended = piece.empty();
                    if (!impl_->Ended) {
                        r.addData(QByteArray(reinterpret_cast<const char*>(piece.data()),
                                             static_cast<qsizetype>(piece.size())));
                        break;
                    }
                }
                return fail("the file ends inside an element");
            }
            return fail(Utf8(r.errorString()));
        default: // the declaration, text, comments, processing instructions
            break;
        }
    }
}

namespace {

// Hands what the writer writes on in pieces of about kPieceBytes.
class TOutputDevice final : public QIODevice {
public:
    explicit TOutputDevice(TXmlWriter::TOutput output) : output_(std::move(output)) {
        open(QIODevice::WriteOnly);
    }
    void Pass() {
        if (buffer_.empty()) return;
        output_(buffer_);
        buffer_.clear();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        buffer_.insert(buffer_.end(), data, data + size);
        if (buffer_.size() >= kPieceBytes) Pass();
        return size;
    }

private:
    TXmlWriter::TOutput output_;
    std::vector<uint8_t> buffer_;
};

} // namespace

struct TXmlWriter::TImpl {
    explicit TImpl(TOutput output)
        : Device(output ? std::move(output) : [this](std::span<const uint8_t> p) {
              Bytes.insert(Bytes.end(), p.begin(), p.end());
          }) {}
    std::vector<uint8_t> Bytes;
    TOutputDevice Device;
    QXmlStreamWriter Writer{&Device};
};

TXmlWriter::TXmlWriter() : TXmlWriter(TOutput()) {}

TXmlWriter::TXmlWriter(TOutput output) : impl_(std::make_unique<TImpl>(std::move(output))) {
    impl_->Writer.setAutoFormatting(true);
    impl_->Writer.setAutoFormattingIndent(1);
    impl_->Writer.writeStartDocument();
}

TXmlWriter::~TXmlWriter() = default;

void TXmlWriter::StartElement(std::string_view name) {
    impl_->Writer.writeStartElement(FromUtf8(name));
}

void TXmlWriter::Attribute(std::string_view name, std::string_view value) {
    impl_->Writer.writeAttribute(FromUtf8(name), FromUtf8(value));
}

void TXmlWriter::Attribute(std::string_view name, int64_t value) {
    impl_->Writer.writeAttribute(FromUtf8(name), QString::number(value));
}

void TXmlWriter::EndElement() {
    impl_->Writer.writeEndElement();
}

std::vector<uint8_t> TXmlWriter::Finish() {
    impl_->Writer.writeEndDocument();
    impl_->Device.Pass();
    return std::move(impl_->Bytes);
}

} // namespace lw
