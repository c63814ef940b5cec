// The program's one small expression language, for report fields, switches
// and record filters. An expression is parsed once into a tree and evaluated
// per row; it can only read names (fields and variables, through a lookup the
// caller gives), literals, operators and the functions listed below. Nothing
// of the language itself runs code, opens files or reaches SQL.
//
//   literals   123  1.5  "text"  'text'  .T.  .F.
//   names      ACode  Asthen.ACode  lShowLogo   (case ignored)
//   operators  + - * /  = == != <> # < <= > >=  $ (contained in)
//              .AND. .OR. .NOT. !  (also AND OR NOT)  ( )
//   functions  TRIM ALLTRIM LTRIM RTRIM UPPER LOWER LEFT RIGHT SUBSTR LEN
//              STR VAL DTOC DTOS EMPTY IIF PAGENO (the page number of the output)
//              and the functions the program registers by name (ReportFunctions.h)
//
// Texts compare as in the record filters: "=" is true when the left text begins
// with the right one, "==" needs both equal.
//
// Limits, each refused with a clear error rather than exhausting the stack,
// the memory or the time: an expression is at most kMaxExpressionLength
// characters long and a name or literal in it at most kMaxLiteralLength; a call
// takes at most kMaxArguments arguments; brackets, arguments and signs nest at
// most kMaxNesting deep; a tree has at most kMaxTreeDepth operations in a row;
// STR takes a width up to kMaxWidth and up to kMaxDecimals decimals; a text an
// expression makes is at most kMaxTextLength characters long.
//
// IIF evaluates its condition and then only the branch it takes. An index key
// is parsed with FunctionScope::Key: the built-in text, date and number
// functions only, never one the program registers (those may open tables or
// read the database, which a key evaluated while its table opens must not).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace report {

inline constexpr int kMaxNesting = 64;
inline constexpr int kMaxTreeDepth = 256;
inline constexpr int kMaxWidth = 1024;
inline constexpr int kMaxDecimals = 15;
inline constexpr int kMaxTextLength = 65536;
// As long as the longest filter a report run takes; a name or a literal is
// far shorter, so an expression's cost stays in proportion to its length.
inline constexpr int kMaxExpressionLength = 1000000;
inline constexpr int kMaxLiteralLength = 4096;
inline constexpr int kMaxArguments = 64;

// The functions an expression may call: every one, or those of an index key.
enum class FunctionScope { All, Key };

struct ExprNode;

class Expression {
public:
    // Gives a name's value; `found` false when the name is unknown.
    using Lookup = std::function<QVariant(const QString& name, bool* found)>;

    Expression() = default;
    // Parses; on a syntax error isValid() is false and error() says where.
    explicit Expression(const QString& text, FunctionScope scope = FunctionScope::All);

    bool isValid() const { return m_root != nullptr; }
    bool isEmpty() const { return m_text.trimmed().isEmpty(); }
    // Why the text does not parse, in English, and as {Greek, English,
    // Turkish} for the program's language-text functions.
    QString error() const { return m_error.value(1); }
    QStringList errorTexts() const { return m_error; }
    QString text() const { return m_text; }

    // The value for one row; an unknown name or a wrong operand gives an
    // invalid QVariant and, when given, the reason in `error`.
    QVariant evaluate(const Lookup& lookup, QString* error = nullptr) const;
    // Evaluated as a condition: true only for a logical true.
    bool test(const Lookup& lookup, QString* error = nullptr) const;

private:
    QString m_text;
    QStringList m_error;
    std::shared_ptr<const ExprNode> m_root;
};

// A value as report text (numbers without trailing zeros, dates dd-MM-yyyy,
// logicals "T"/"F"... as the language prints them).
QString valueText(const QVariant& value);

} // namespace report
