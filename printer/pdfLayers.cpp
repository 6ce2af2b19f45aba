/*
 * Merges the pages of a PDF written by Qt into a single page by appending an incremental update.
 * TPdfFile reads the trailer and the one cross-reference section, returns object texts by number,
 * and appends replacement objects with a new table and trailer chained to the old one.
 * StackPdfPages reads the catalog, the page tree and each page, and merges the resource
 * dictionaries with TResources. It then makes the first page draw every page's content in order,
 * each wrapped in save and restore streams, and cuts the tree down to that page.
 */
#include "pdfLayers.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

/// Objects that Qt writes without a stream are small; a longer one is not Qt's.
constexpr qsizetype kLongestObject = 1 << 20;
/// The end of the file holds the trailer and startxref.
constexpr qint64 kTailLength = 4096;

/// The number captured by pattern in text, or -1.
qint64 Number(const QByteArray& text, const char* pattern) {
    // Latin-1 maps each byte to one character. Only the first match counts, and its first capture
    // is the number.
    const QRegularExpressionMatch match =
        QRegularExpression(QString::fromLatin1(pattern)).match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

class TPdfFile {
  public:
    explicit TPdfFile(const QString& path) : file_(path) {}

    /// Opens the file and reads its trailer and cross-reference table.
    bool Open() {
        if (!file_.open(QIODevice::ReadWrite)) return false;
        const qint64 length = file_.size();
        // A file shorter than the tail is read from its start: a 3000-byte file seeks to 0 and
        // reads it all.
        if (!file_.seek(std::max<qint64>(0, length - kTailLength))) return false;
        const QByteArray tail = file_.read(kTailLength);
        const qsizetype trailerStart = tail.lastIndexOf("trailer");
        if (trailerStart < 0) return false;
        const QByteArray trailer = tail.mid(trailerStart);
        objectCount = Number(trailer, R"(/Size (\d+))");
        info = Number(trailer, R"(/Info (\d+) 0 R)");
        root = Number(trailer, R"(/Root (\d+) 0 R)");
        xrefOffset = Number(trailer, R"(startxref\s+(\d+))");
        // All four are needed: Update writes Info and Root back and chains Prev to xrefOffset, and
        // ReadCrossReferences starts at xrefOffset.
        if (objectCount <= 0 || info < 0 || root < 0 || xrefOffset < 0) return false;
        return ReadCrossReferences();
    }

    /// The text of object number from "number 0 obj" up to its "endobj".
    bool ReadObject(qint64 number, QByteArray& text) {
        // Object 0 is the head of the free list with offset 0, so it seeks to the file's start and
        // then fails the header check below.
        if (number < 0 || number >= objectCount || !file_.seek(offsets_[number])) return false;
        QByteArray data;
        for (;;) {
            const QByteArray chunk = file_.read(4096);
            // The size is checked before each append, so an object may grow to about
            // kLongestObject plus one chunk. The end of the file without an endobj fails.
            if (chunk.isEmpty() || data.size() > kLongestObject) return false;
            data += chunk;
            const qsizetype end = data.indexOf("endobj");
            if (end >= 0) {
                text = data.left(end);
                // The header check rejects an offset that landed on some other object.
                return text.startsWith(QByteArray::number(number) + " 0 obj");
            }
        }
    }

    /// Appends an update that gives the objects new texts (each without "n 0 obj" and "endobj").
    bool Update(const std::map<qint64, QByteArray>& objects) {
        // Appending at the end keeps every earlier offset valid.
        qint64 position = file_.size();
        if (!file_.seek(position)) return false;
        QByteArray update = "\n";
        std::map<qint64, qint64> written;
        for (const auto& [number, text] : objects) {
            // Each offset is taken before the object's text is added, so it points at its "n 0
            // obj" line.
            written[number] = position + update.size();
            update += QByteArray::number(number) + " 0 obj\n" + text + "endobj\n";
        }
        const qint64 updateXref = position + update.size();
        update += "xref\n";
        // Each object gets a subsection of one entry. The entry is exactly 20 bytes: ten digits, a
        // space, five zeros, a space, n, a space and a newline.
        for (const auto& [number, offset] : written)
            update += QByteArray::number(number) + " 1\n" +
                      QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        // Size must exceed the highest object number: with 40 objects and new ones up to 42, it
        // becomes 43. objects must not be empty, since its last key is read.
        const qint64 size = std::max(objectCount, objects.rbegin()->first + 1);
        // Prev links to the original table, so the objects not replaced are still found there.
        update += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Info " + QByteArray::number(info) +
                  " 0 R\n/Root " + QByteArray::number(root) + " 0 R\n/Prev " +
                  QByteArray::number(xrefOffset) + "\n>>\nstartxref\n" + QByteArray::number(updateXref) +
                  "\n%%EOF\n";
        return file_.write(update) == update.size() && file_.flush();
    }

    qint64 objectCount = 0;
    qint64 info = -1;
    qint64 root = -1;
    qint64 xrefOffset = -1;

  private:
    /// Qt writes one section of the table, from object 0 on, 20 bytes an entry.
    bool ReadCrossReferences() {
        // Expects "xref" and then exactly one subsection "0 objectCount". Anything else, such as
        // several subsections, fails.
        if (!file_.seek(xrefOffset)) return false;
        const QByteArray head = file_.readLine(64);
        const QByteArray section = file_.readLine(64);
        if (head.trimmed() != "xref" || section.trimmed() != "0 " + QByteArray::number(objectCount))
            return false;
        const QByteArray entries = file_.read(objectCount * 20);
        if (entries.size() != objectCount * 20) return false;
        offsets_.resize(objectCount);
        for (qint64 i = 0; i < objectCount; ++i)
            offsets_[i] = entries.mid(i * 20, 10).toLongLong();
        return true;
    }

    QFile file_;
    std::vector<qint64> offsets_;
};

/// The numbers of all "n 0 R" references in text.
std::vector<qint64> References(const QByteArray& text) {
    std::vector<qint64> numbers;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral(R"((\d+) 0 R)")).globalMatch(QString::fromLatin1(text));
    while (it.hasNext())
        numbers.push_back(it.next().captured(1).toLongLong());
    return numbers;
}

/// A resource dictionary as Qt writes it: one entry a line, each kind of resource a dictionary of
/// its own ("/Font <<" … ">>").
class TResources {
  public:
    /// Adds the entries of a resource object's text that are not there yet.
    bool Add(const QByteArray& object) {
        const QList<QByteArray> lines = object.split('\n');
        qsizetype line = 0;
        // Skips everything before the dictionary's opening line, such as the "n 0 obj" header.
        while (line < lines.size() && lines[line].trimmed() != "<<")
            ++line;
        QByteArray kind;
        // kind is empty at the top level and names the sub-dictionary while inside one. A ">>" at
        // the top level ends the dictionary with success.
        for (++line; line < lines.size(); ++line) {
            const QByteArray text = lines[line].trimmed();
            if (text.isEmpty()) continue;
            if (text == ">>") {
                if (kind.isEmpty()) return true;
                kind.clear();
            } else if (text.endsWith("<<")) {
                // "/Font <<" gives the kind "/Font", which is registered even if it stays empty.
                kind = text.chopped(2).trimmed();
                Entries(kind);
            } else {
                auto& entries = Entries(kind);
                // Entries are compared by their first word, the resource name, as in "/F1 5 0 R".
                // A name already present keeps its first text, so earlier pages win.
                const QByteArray key = text.split(' ').front();
                const bool known = std::any_of(entries.begin(), entries.end(), [&](const QByteArray& entry) {
                    return entry.split(' ').front() == key;
                });
                if (!known) entries.push_back(text);
            }
        }
        // Running out of lines before the closing ">>" fails.
        return false;
    }

    QByteArray Text() const {
        QByteArray text = "<<\n";
        // Kinds come out in the order first met, each in its own "<<" ">>". Top-level entries have
        // no wrapper.
        for (const auto& [kind, entries] : kinds_) {
            if (!kind.isEmpty()) text += kind + " <<\n";
            for (const QByteArray& entry : entries)
                text += entry + "\n";
            if (!kind.isEmpty()) text += ">>\n";
        }
        return text + ">>\n";
    }

  private:
    std::vector<QByteArray>& Entries(const QByteArray& kind) {
        for (auto& [name, entries] : kinds_)
            if (name == kind) return entries;
        // A new kind goes at the end, which fixes the order Text writes.
        return kinds_.emplace_back(kind, std::vector<QByteArray>()).second;
    }

    std::vector<std::pair<QByteArray, std::vector<QByteArray>>> kinds_; ///< in the order first met
};

/// The object's text without its "n 0 obj" line.
QByteArray Body(const QByteArray& object) {
    // Without a newline, indexOf gives -1 and mid(0) returns the whole text.
    return object.mid(object.indexOf('\n') + 1);
}

QByteArray Stream(const QByteArray& content) {
    // Length counts the content's bytes, with its final newline: "q\n" has a Length of 2.
    return "<<\n/Length " + QByteArray::number(content.size()) + "\n>>\nstream\n" + content + "endstream\n";
}

QByteArray Replaced(const QByteArray& text, const char* pattern, const QByteArray& replacement) {
    // Every match is replaced. The Latin-1 round trip leaves every byte as it was.
    return QString::fromLatin1(text)
        .replace(QRegularExpression(QString::fromLatin1(pattern)), QString::fromLatin1(replacement))
        .toLatin1();
}

} // namespace

bool StackPdfPages(const QString& path) {
    TPdfFile pdf(path);
    if (!pdf.Open()) return false;
    QByteArray catalog, tree;
    if (!pdf.ReadObject(pdf.root, catalog)) return false;
    // A catalog without /Pages gives -1, which ReadObject rejects.
    const qint64 treeNumber = Number(catalog, R"(/Pages (\d+) 0 R)");
    if (!pdf.ReadObject(treeNumber, tree)) return false;
    const qsizetype kidsStart = tree.indexOf("/Kids");
    const qsizetype kidsEnd = tree.indexOf(']', kidsStart);
    // Only the first "/Kids" up to the next "]" is read, and a tree without either fails.
    if (kidsStart < 0 || kidsEnd < 0) return false;
    const std::vector<qint64> pages = References(tree.mid(kidsStart, kidsEnd - kidsStart));
    // A single page has nothing to stack and counts as success.
    if (pages.size() < 2) return true;

    // Each page's content begins by setting the page's transformation and ends with its graphics
    // states restored but for that; saving the state around each keeps the pages from adding up.
    const qint64 save = pdf.objectCount;
    const qint64 restore = save + 1;
    const qint64 resourcesNumber = save + 2;
    QByteArray contents = "[";
    TResources resources;
    QByteArray firstPage;
    for (const qint64 page : pages) {
        QByteArray object, resourceObject;
        if (!pdf.ReadObject(page, object)) return false;
        const qint64 content = Number(object, R"(/Contents (\d+) 0 R)");
        // A page without a /Resources reference gives -1 and fails in ReadObject, and so does a
        // resource text that TResources cannot parse.
        if (content < 0 || !pdf.ReadObject(Number(object, R"(/Resources (\d+) 0 R)"), resourceObject) ||
            !resources.Add(resourceObject))
            return false;
        contents += QByteArray::number(save) + " 0 R " + QByteArray::number(content) + " 0 R " +
                    QByteArray::number(restore) + " 0 R\n";
        // The first page's object is kept as the model for the one page left.
        if (firstPage.isEmpty()) firstPage = object;
    }
    contents += "]";

    std::map<qint64, QByteArray> update;
    update[save] = Stream("q\n");
    update[restore] = Stream("Q\n");
    update[resourcesNumber] = resources.Text();
    // The first page keeps its other entries, but now draws every content stream, each between q
    // and Q, with the merged resources.
    update[pages.front()] =
        Replaced(Replaced(Body(firstPage), R"(/Contents \d+ 0 R)", "/Contents " + contents),
                 R"(/Resources \d+ 0 R)", "/Resources " + QByteArray::number(resourcesNumber) + " 0 R");
    // Kids shrink to the first page and Count to 1. The other page objects stay in the file, but
    // nothing references them.
    update[treeNumber] = Replaced(Replaced(Body(tree), R"(/Kids\s*\[[^\]]*\])",
                                           "/Kids [" + QByteArray::number(pages.front()) + " 0 R]"),
                                  R"(/Count \d+)", "/Count 1");
    // All replacements go into one appended update.
    return pdf.Update(update);
}
