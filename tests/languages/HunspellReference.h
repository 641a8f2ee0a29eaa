#pragma once
// libhunspell itself on one .aff/.dic pair, with no part of the component set
// in between: the verdicts the checker has to reproduce word for word.
// Words cross in UTF-16 and are converted to and from the dictionary's own
// encoding (the SET line of its .aff) here.

#include <QByteArrayView>
#include <QString>

#include <memory>

class THunspellReference
{
public:
    // Loads the dictionary; throws std::runtime_error naming the files when
    // libhunspell cannot read them or their encoding is unknown.
    THunspellReference(const QString &AAffPath, const QString &ADicPath);
    ~THunspellReference();
    THunspellReference(const THunspellReference &) = delete;
    THunspellReference &operator=(const THunspellReference &) = delete;

    // The encoding named by the .aff, as libhunspell read it ("UTF-8",
    // "ISO8859-2" ...).
    QString Encoding() const;
    // libhunspell's verdict. A word the encoding cannot write is misspelled.
    bool Spell(const QString &AWord) const;
    // Text in the dictionary's encoding (a line of its .dic) as UTF-16.
    QString Decode(QByteArrayView AText) const;

private:
    struct TData;
    std::unique_ptr<TData> FData;
};
