/*
 * Compiles a report expression into a tree of nodes and evaluates that tree against values the
 * caller supplies. The Expression constructor runs the Parser, which draws tokens from the Lexer
 * one at a time, and keeps either the root node or the parse error. Expression::evaluate then
 * walks the tree with an Evaluator, which asks the caller's lookup for names and computes
 * operators and functions itself or through the function registry. While parsing, a null node
 * means failure; while evaluating, an invalid QVariant does. Limits on length, nesting and tree
 * depth keep both recursions bounded.
 */
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportFunctions.h"

#include <QDate>
#include <QDateTime>
#include <QVector>
#include <cmath>

namespace report {

// The kind decides which members count: a Literal has its value, a Name its op, a Unary one
// argument, a Binary two, and a Call as many as were written. The Evaluator indexes args by these
// counts without checking them again, except for calls.
struct ExprNode {
    enum Kind { Literal, Name, Unary, Binary, Call } kind = Literal;
    QString op; // operator, name or function (upper case)
    QVariant value;
    QVector<std::shared_ptr<const ExprNode>> args;
    int depth = 0; // operations below and including this node
};

namespace {

using NodePtr = std::shared_ptr<const ExprNode>;
using Reason = QStringList;

// A reason in the program's three languages; Turkish as English.
Reason reason(const QString& greek, const QString& english)
{
    return {greek, english, english};
}

// A Number token also carries the logicals .T. and .F., so the type of the value, not the kind,
// tells them apart. Word operators arrive in one spelling, upper case between dots.
struct Token {
    enum Kind { End, Number, String, Ident, Op } kind = End;
    QString text;
    QVariant value;
};

// Hands out one token per call to next() and moves m_pos past it. At the end of the text it
// returns true with an End token, however often it is called, so the parser can look at the
// current token without a special case.
class Lexer {
public:
    explicit Lexer(const QString& text) : m_text(text) {}

    bool next(Token* token, Reason* error)
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        *token = Token();
        if (m_pos >= m_text.size())
            return true;
        const QChar c = m_text[m_pos];
        // This test comes before the one for a leading dot, so .5 is read as a number and not as a
        // word operator.
        if (c.isDigit() || (c == QLatin1Char('.') && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit()))
            return number(token, error);
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            return string(token, error);
        if (c.isLetter() || c == QLatin1Char('_'))
            return ident(token, error);
        if (c == QLatin1Char('.'))
            return dotted(token, error);
        // Longer operators stand before their own beginnings, because the first match wins: with
        // "<" ahead of "<=", the text A<=B would give two operators.
        static const QStringList kOps = {QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<>"),
                                         QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("="),
                                         QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("#"),
                                         QStringLiteral("$"),  QStringLiteral("+"),  QStringLiteral("-"),
                                         QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("("),
                                         QStringLiteral(")"),  QStringLiteral(","),  QStringLiteral("!")};
        for (const QString& op : kOps)
            if (m_text.mid(m_pos, op.size()) == op) {
                token->kind = Token::Op;
                token->text = op;
                m_pos += op.size();
                return true;
            }
        *error = reason(QStringLiteral("απρόσμενο «%1» στη θέση %2").arg(c).arg(m_pos + 1),
                        QStringLiteral("unexpected \"%1\" at %2").arg(c).arg(m_pos + 1));
        return false;
    }

private:
    bool number(Token* token, Reason* error)
    {
        // A sign is never part of the number: -5 becomes a minus token and a 5, which the parser
        // joins into a Unary node.
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
            ++m_pos;
        if (m_pos - start > kMaxLiteralLength) {
            *error = reason(QStringLiteral("ο αριθμός στη θέση %1 έχει πάνω από %2 χαρακτήρες").arg(start + 1).arg(kMaxLiteralLength),
                            QStringLiteral("a number at %1 is longer than %2 characters").arg(start + 1).arg(kMaxLiteralLength));
            return false;
        }
        token->kind = Token::Number;
        token->value = m_text.mid(start, m_pos - start).toDouble();
        return true;
    }
    // The text runs to the next quote of the same kind, and there is no escape character. A text
    // holding one kind of quote is written between the other kind, as in "it's".
    bool string(Token* token, Reason* error)
    {
        const QChar quote = m_text[m_pos++];
        const int end = m_text.indexOf(quote, m_pos);
        if (end < 0) {
            *error = reason(QStringLiteral("ένα κείμενο δεν κλείνει"), QStringLiteral("text not closed"));
            return false;
        }
        // m_pos already stands one past the opening quote, which makes it the quote's position
        // counted from 1; the messages need no + 1 here.
        if (end - m_pos > kMaxLiteralLength) {
            *error = reason(QStringLiteral("το κείμενο στη θέση %1 έχει πάνω από %2 χαρακτήρες").arg(m_pos).arg(kMaxLiteralLength),
                            QStringLiteral("a text at %1 is longer than %2 characters").arg(m_pos).arg(kMaxLiteralLength));
            return false;
        }
        token->kind = Token::String;
        token->value = m_text.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return true;
    }
    bool ident(Token* token, Reason* error)
    {
        const int start = m_pos;
        // A dot belongs to the name when a letter follows and no word operator starts there.
        // Asthen.ACode is thus one name, while A.AND.B stops after A.
        while (m_pos < m_text.size() &&
               (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_') ||
                (m_text[m_pos] == QLatin1Char('.') && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isLetter() &&
                 !wordOperatorAt(m_pos))))
            ++m_pos;
        if (m_pos - start > kMaxLiteralLength) {
            *error = reason(QStringLiteral("το όνομα στη θέση %1 έχει πάνω από %2 χαρακτήρες").arg(start + 1).arg(kMaxLiteralLength),
                            QStringLiteral("a name at %1 is longer than %2 characters").arg(start + 1).arg(kMaxLiteralLength));
            return false;
        }
        token->kind = Token::Ident;
        token->text = m_text.mid(start, m_pos - start);
        // AND, OR and NOT without dots become the dotted operators, so the parser has one form to
        // compare with. They cannot serve as names for that reason.
        const QString upper = token->text.toUpper();
        if (upper == QLatin1String("AND") || upper == QLatin1String("OR") || upper == QLatin1String("NOT")) {
            token->kind = Token::Op;
            token->text = QLatin1Char('.') + upper + QLatin1Char('.');
        }
        return true;
    }
    // ".AND." and friends directly after a name ("A.AND.B") end the name.
    bool wordOperatorAt(int pos) const
    {
        // The comparison ignores case, so a.and.b splits as well. The list leaves out .Y. and .N.,
        // so A.Y.B is read as one name.
        for (const char* word : {".AND.", ".OR.", ".NOT.", ".T.", ".F."})
            if (m_text.mid(pos, int(strlen(word))).toUpper() == QLatin1String(word))
                return true;
        return false;
    }
    bool dotted(Token* token, Reason* error)
    {
        for (const char* word : {".AND.", ".OR.", ".NOT.", ".T.", ".F.", ".Y.", ".N."}) {
            const int n = int(strlen(word));
            if (m_text.mid(m_pos, n).toUpper() != QLatin1String(word))
                continue;
            m_pos += n;
            const QString w = QLatin1String(word);
            if (w == QLatin1String(".T.") || w == QLatin1String(".Y.") || w == QLatin1String(".F.") ||
                w == QLatin1String(".N.")) {
                token->kind = Token::Number;
                // The value is stored as a bool, which is what the Evaluator later demands for
                // .AND., .OR. and .NOT.
                token->value = (w == QLatin1String(".T.") || w == QLatin1String(".Y."));
            } else {
                token->kind = Token::Op;
                token->text = w;
            }
            return true;
        }
        *error = reason(QStringLiteral("απρόσμενη «.» στη θέση %1").arg(m_pos + 1),
                        QStringLiteral("unexpected \".\" at %1").arg(m_pos + 1));
        return false;
    }

    QString m_text;
    int m_pos = 0;
};

// The built-in functions of text, dates and numbers: what an index key may call.
bool isKeyFunction(const QString& name)
{
    static const QStringList functions = {
        QStringLiteral("TRIM"), QStringLiteral("ALLTRIM"), QStringLiteral("LTRIM"), QStringLiteral("RTRIM"),
        QStringLiteral("UPPER"), QStringLiteral("LOWER"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
        QStringLiteral("SUBSTR"), QStringLiteral("LEN"), QStringLiteral("STR"), QStringLiteral("VAL"),
        QStringLiteral("DTOC"), QStringLiteral("DTOS"), QStringLiteral("EMPTY"), QStringLiteral("IIF")};
    return functions.contains(name);
}

// A recursive descent parser with one token of lookahead. Each level calls the next tighter one:
// .OR., .AND., .NOT., comparisons, plus and minus, times and divide, sign, and finally names,
// literals, calls and brackets. So 1 + 2 * 3 = 7 groups as (1 + (2 * 3)) = 7. A method that
// returns null has left its reason in m_error, and its callers pass the null up.
class Parser {
public:
    Parser(const QString& text, FunctionScope scope) : m_lexer(text), m_scope(scope) {}

    // Counts the parser's own nesting (brackets, arguments, signs); past the
    // limit it stops with a clear error instead of using up the stack.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : m_parser(parser)
        {
            // The count rises even past the limit, because the destructor lowers it in every case.
            // An earlier error is kept, since it names the first cause.
            if (++m_parser.m_nesting > kMaxNesting && m_parser.m_error.isEmpty())
                m_parser.m_error = reason(QStringLiteral("η έκφραση φωλιάζει σε πάνω από %1 επίπεδα").arg(kMaxNesting),
                                          QStringLiteral("the expression is nested more than %1 levels deep").arg(kMaxNesting));
        }
        ~Nesting() { --m_parser.m_nesting; }
        bool tooDeep() const { return m_parser.m_nesting > kMaxNesting; }

    private:
        Parser& m_parser;
    };

    NodePtr parse(Reason* error)
    {
        // Loads the first token; every parsing method expects the current one in m_token and
        // leaves the first token it did not use there.
        if (!advance())
            return fail(error);
        NodePtr root = orExpr();
        // A complete expression followed by more text is refused: in A B, the tree for A is ready
        // but B remains.
        if (root && m_token.kind != Token::End)
            m_error = reason(QStringLiteral("απρόσμενο «%1»").arg(m_token.text),
                             QStringLiteral("unexpected \"%1\"").arg(m_token.text));
        if (!m_error.isEmpty())
            return fail(error);
        return root;
    }

private:
    NodePtr fail(Reason* error)
    {
        *error = m_error;
        return nullptr;
    }
    bool advance() { return m_lexer.next(&m_token, &m_error); }
    bool isOp(const char* op) const { return m_token.kind == Token::Op && m_token.text == QLatin1String(op); }

    NodePtr make(ExprNode::Kind kind, const QString& op, QVector<NodePtr> args = {}, QVariant value = {})
    {
        auto node = std::make_shared<ExprNode>();
        node->kind = kind;
        node->op = op;
        // Names and literals are no operation: an operation's depth counts the
        // operations from it down to the leaves.
        node->depth = kind == ExprNode::Literal || kind == ExprNode::Name ? 0 : 1;
        // Nesting alone does not limit this depth. A + B + C + D has no brackets, yet its tree
        // leans to the left and is 3 deep, one level for each plus.
        for (const NodePtr& arg : args)
            node->depth = qMax(node->depth, arg->depth + 1);
        node->args = std::move(args);
        node->value = std::move(value);
        // Evaluating (and freeing) a tree walks it recursively: its depth is bounded too.
        if (node->depth > kMaxTreeDepth) {
            if (m_error.isEmpty())
                m_error = reason(QStringLiteral("η έκφραση έχει πάνω από %1 πράξεις στη σειρά").arg(kMaxTreeDepth),
                                 QStringLiteral("the expression has more than %1 operations in a row").arg(kMaxTreeDepth));
            return nullptr;
        }
        return node;
    }

    // Parses operands joined by operators of one rank and groups them from the left: 10 - 4 - 3
    // becomes (10 - 4) - 3, which is 3. A missing operand on either side gives null.
    NodePtr binaryChain(NodePtr (Parser::*operand)(), std::initializer_list<const char*> ops)
    {
        NodePtr left = (this->*operand)();
        while (left) {
            const char* found = nullptr;
            for (const char* op : ops)
                if (isOp(op))
                    found = op;
            if (!found)
                break;
            if (!advance())
                return nullptr;
            NodePtr right = (this->*operand)();
            if (!right)
                return nullptr;
            left = make(ExprNode::Binary, QLatin1String(found), {left, right});
        }
        return left;
    }
    // Bracketed parts and function arguments both come back through this method, so counting the
    // level here covers them together.
    NodePtr orExpr()
    {
        const Nesting level(*this);
        return level.tooDeep() ? nullptr : binaryChain(&Parser::andExpr, {".OR."});
    }
    NodePtr andExpr() { return binaryChain(&Parser::notExpr, {".AND."}); }
    NodePtr notExpr()
    {
        // The operand is parsed by this same method, so .NOT. may be repeated, and it takes in a
        // whole comparison: .NOT. A = B means .NOT. (A = B). The Nesting object lives through the
        // recursion, so each repetition counts as a level.
        if (isOp(".NOT.") || isOp("!")) {
            const Nesting level(*this);
            if (level.tooDeep() || !advance())
                return nullptr;
            NodePtr operand = notExpr();
            return operand ? make(ExprNode::Unary, QStringLiteral(".NOT."), {operand}) : nullptr;
        }
        return compare();
    }
    // Comparisons chain like sums, so 1 < 2 < 3 parses as (1 < 2) < 3. Evaluating it then fails,
    // because a logical is compared with a number.
    NodePtr compare()
    {
        return binaryChain(&Parser::sum, {"==", "!=", "<>", "#", "<=", ">=", "=", "<", ">", "$"});
    }
    NodePtr sum() { return binaryChain(&Parser::product, {"+", "-"}); }
    NodePtr product() { return binaryChain(&Parser::unary, {"*", "/"}); }
    NodePtr unary()
    {
        // The sign binds tighter than times, so -2 * 3 is (-2) * 3, and a sign may also follow an
        // operator, as in 2 * -3.
        if (isOp("-")) {
            const Nesting level(*this);
            if (level.tooDeep() || !advance())
                return nullptr;
            NodePtr operand = unary();
            return operand ? make(ExprNode::Unary, QStringLiteral("-"), {operand}) : nullptr;
        }
        return primary();
    }
    NodePtr primary()
    {
        // Copied because advance() overwrites m_token, while the text and value are still needed
        // to build the node.
        const Token token = m_token;
        if (token.kind == Token::Number || token.kind == Token::String) {
            if (!advance())
                return nullptr;
            return make(ExprNode::Literal, QString(), {}, token.value);
        }
        if (isOp("(")) {
            if (!advance())
                return nullptr;
            // Starts again at the loosest level. The brackets leave no node of their own; the
            // shape of the tree already holds the grouping.
            NodePtr inner = orExpr();
            if (!inner)
                return nullptr;
            if (!isOp(")")) {
                m_error = reason(QStringLiteral("λείπει μια «)»"), QStringLiteral("\")\" missing"));
                return nullptr;
            }
            return advance() ? inner : nullptr;
        }
        if (token.kind == Token::Ident) {
            if (!advance())
                return nullptr;
            // The token after the name decides: an opening bracket makes it a call, anything else
            // a name. Names reach the lookup in upper case, however they were written.
            if (!isOp("("))
                return make(ExprNode::Name, token.text.toUpper());
            if (!advance())
                return nullptr;
            QVector<NodePtr> args;
            const QString function = token.text.toUpper();
            // Checked while parsing, so a key with a forbidden function gets no tree at all and
            // cannot fail later, row by row.
            if (m_scope == FunctionScope::Key && !isKeyFunction(function)) {
                m_error = reason(QStringLiteral("η %1 δεν είναι συνάρτηση που δέχεται ένα κλειδί ευρετηρίου").arg(function),
                                 QStringLiteral("%1 is not a function an index key may use").arg(function));
                return nullptr;
            }
            while (!isOp(")")) {
                // Tested before the next argument is parsed, so exactly kMaxArguments are accepted
                // and one more is refused.
                if (args.size() == kMaxArguments) {
                    m_error = reason(QStringLiteral("η %1 παίρνει πάνω από %2 ορίσματα").arg(function).arg(kMaxArguments),
                                     QStringLiteral("%1 is given more than %2 arguments").arg(function).arg(kMaxArguments));
                    return nullptr;
                }
                NodePtr arg = orExpr();
                if (!arg)
                    return nullptr;
                args.append(arg);
                if (isOp(",")) {
                    if (!advance())
                        return nullptr;
                } else if (!isOp(")")) {
                    m_error = reason(QStringLiteral("λείπει η «)» μετά τα ορίσματα της %1").arg(token.text),
                                     QStringLiteral("\")\" missing after the arguments of %1").arg(token.text));
                    return nullptr;
                }
            }
            if (!advance())
                return nullptr;
            return make(ExprNode::Call, function, args);
        }
        if (m_error.isEmpty())
            m_error = token.kind == Token::End
                          ? reason(QStringLiteral("η έκφραση τελειώνει πριν την ώρα της"),
                                   QStringLiteral("the expression ends too early"))
                          : reason(QStringLiteral("απρόσμενο «%1»").arg(token.text),
                                   QStringLiteral("unexpected \"%1\"").arg(token.text));
        return nullptr;
    }

    Lexer m_lexer;
    FunctionScope m_scope;
    Token m_token;
    Reason m_error;
    // The whole expression is the first level; what nests inside it counts from 1.
    int m_nesting = -1;
};

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}
// Also accepts a text that reads as a number: " 12 " does, "12a" and a blank text do not.
// Comparisons use this, while arithmetic insists on isNumber.
bool numeric(const QVariant& v)
{
    if (isNumber(v))
        return true;
    bool ok = false;
    if (isText(v))
        v.toString().trimmed().toDouble(&ok);
    return ok;
}
bool isDate(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// Computes a node's value from the values below it. An invalid QVariant stops the work and travels
// up to the root, and m_error keeps the first reason. The lookup is held by reference, so it must
// outlive the Evaluator.
class Evaluator {
public:
    Evaluator(const Expression::Lookup& lookup, QString* error) : m_lookup(lookup), m_error(error) {}

    QVariant eval(const ExprNode& node)
    {
        switch (node.kind) {
        case ExprNode::Literal:
            return node.value;
        case ExprNode::Name: {
            bool found = false;
            // Whether the name exists is reported through found, apart from its value. A name that
            // is found with an invalid value therefore ends the evaluation without a reason; a
            // missing lookup function makes every name unknown.
            const QVariant value = m_lookup ? m_lookup(node.op, &found) : QVariant();
            if (!found)
                return fail(QStringLiteral("unknown name %1").arg(node.op));
            return value;
        }
        case ExprNode::Unary: {
            const QVariant v = eval(*node.args[0]);
            if (!v.isValid())
                return v;
            // The result is a double even for an integer operand. A text of digits is not
            // converted here and gives the error.
            if (node.op == QLatin1String("-"))
                return isNumber(v) ? QVariant(-v.toDouble()) : fail(QStringLiteral("- needs a number"));
            return v.typeId() == QMetaType::Bool ? QVariant(!v.toBool()) : fail(QStringLiteral(".NOT. needs a logical"));
        }
        case ExprNode::Binary:
            return binary(node);
        case ExprNode::Call:
            return call(node);
        }
        return {};
    }

private:
    QVariant fail(const QString& reason)
    {
        // Later failures do not replace the first reason, which lies closest to the cause.
        if (m_error && m_error->isEmpty())
            *m_error = reason;
        return {};
    }

    // A text the expression makes stays within the longest one the language gives.
    QVariant boundedText(const QString& text)
    {
        if (text.size() > kMaxTextLength)
            return fail(QStringLiteral("the text would be longer than %1 characters").arg(kMaxTextLength));
        return text;
    }

    QVariant binary(const ExprNode& node)
    {
        const QString& op = node.op;
        // The right side is evaluated only when the left leaves the answer open. A condition on
        // the left can therefore guard an expression on the right that would fail, such as a
        // division by zero.
        if (op == QLatin1String(".AND.") || op == QLatin1String(".OR.")) {
            const QVariant l = eval(*node.args[0]);
            if (l.typeId() != QMetaType::Bool)
                return l.isValid() ? fail(op + QStringLiteral(" needs logicals")) : l;
            if (op == QLatin1String(".AND.") && !l.toBool())
                return false;
            if (op == QLatin1String(".OR.") && l.toBool())
                return true;
            const QVariant r = eval(*node.args[1]);
            if (r.typeId() != QMetaType::Bool)
                return r.isValid() ? fail(op + QStringLiteral(" needs logicals")) : r;
            return r.toBool();
        }
        // Unlike the logical operators, these evaluate both sides, even if the left has failed;
        // the reason kept is then the left one's.
        const QVariant l = eval(*node.args[0]);
        const QVariant r = eval(*node.args[1]);
        if (!l.isValid() || !r.isValid())
            return {};
        // Plus depends on the kinds: "1" + "2" joins to "12", and a date plus a number moves the
        // date by whole days, with a fraction dropped. A number plus a date falls through to the
        // arithmetic and is refused.
        if (op == QLatin1String("+")) {
            if (isText(l) && isText(r))
                return boundedText(l.toString() + r.toString());
            if (isDate(l) && isNumber(r))
                return l.toDate().addDays(qint64(r.toDouble()));
        }
        if (op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("*") ||
            op == QLatin1String("/")) {
            // Counts from the right date to the left one, so 10 March minus 1 March gives 9 and
            // the reverse gives -9.
            if (op == QLatin1String("-") && isDate(l) && isDate(r))
                return double(r.toDate().daysTo(l.toDate()));
            if (!isNumber(l) || !isNumber(r))
                return fail(op + QStringLiteral(" needs numbers"));
            const double a = l.toDouble(), b = r.toDouble();
            if (op == QLatin1String("+"))
                return a + b;
            if (op == QLatin1String("-"))
                return a - b;
            if (op == QLatin1String("*"))
                return a * b;
            // Division by zero is an error of the expression, so no infinity reaches the report
            // from here.
            if (b == 0)
                return fail(QStringLiteral("division by zero"));
            return a / b;
        }
        // True when the left text occurs inside the right one: "b" $ "abc" holds. Upper and lower
        // case differ, and values of other kinds are compared by their text.
        if (op == QLatin1String("$"))
            return r.toString().contains(l.toString());
        int order = 0;
        if (isText(l) && isText(r)) {
            const QString a = l.toString(), b = r.toString();
            // The right side needs to match only the beginning: "ABC" = "AB" is true, "AB" = "ABC"
            // is false. An exact comparison takes ==, which goes on to the order below.
            if (op == QLatin1String("="))
                return a.startsWith(b); // the record filters' text rule
            if (op == QLatin1String("!=") || op == QLatin1String("<>") || op == QLatin1String("#"))
                return !a.startsWith(b);
            // Orders by character codes, not by the rules of a language, so "Z" comes before "a".
            order = a.compare(b);
        } else if ((isNumber(l) || isNumber(r)) && numeric(l) && numeric(r)) {
            // A number read from a text column compares as a number.
            const double a = l.toDouble(), b = r.toDouble();
            order = a < b ? -1 : (a > b ? 1 : 0);
        } else if (isDate(l) && isDate(r)) {
            // Both sides are reduced to their day, so two times on the same date are equal.
            const QDate a = l.toDate(), b = r.toDate();
            order = a < b ? -1 : (a > b ? 1 : 0);
        } else if (l.typeId() == QMetaType::Bool && r.typeId() == QMetaType::Bool) {
            order = int(l.toBool()) - int(r.toBool());
        } else {
            return fail(QStringLiteral("%1 compares values of different kinds").arg(op));
        }
        // From here the kinds no longer matter: a negative, zero or positive order answers each
        // remaining operator.
        if (op == QLatin1String("=") || op == QLatin1String("=="))
            return order == 0;
        if (op == QLatin1String("!=") || op == QLatin1String("<>") || op == QLatin1String("#"))
            return order != 0;
        if (op == QLatin1String("<"))
            return order < 0;
        if (op == QLatin1String("<="))
            return order <= 0;
        if (op == QLatin1String(">"))
            return order > 0;
        return order >= 0;
    }

    QVariant call(const ExprNode& node)
    {
        const QString& f = node.op;
        // Handled before the loop that evaluates all arguments, which would run both branches.
        if (f == QLatin1String("IIF")) {
            // Only the branch taken is evaluated: the other may not hold for this row.
            if (node.args.size() != 3)
                return fail(QStringLiteral("IIF needs 3 arguments"));
            const QVariant condition = eval(*node.args[0]);
            if (!condition.isValid())
                return {};
            // The condition need not be a logical: toBool() also turns a number into one, so a
            // nonzero number takes the first branch.
            return eval(*node.args[condition.toBool() ? 1 : 2]);
        }
        QVariantList a;
        for (const auto& arg : node.args) {
            a.append(eval(*arg));
            if (!a.last().isValid())
                return {};
        }
        const auto need = [&](int n) { return a.size() >= n; };
        // A registered function may take no arguments at all.
        if (const FunctionEntry* registered = findFunction(f)) {
            // The registry is asked before the built-in names, so an entry with the same name
            // takes precedence. parameterCount is an upper limit; the function itself has to cope
            // with fewer arguments.
            if (a.size() > registered->parameterCount)
                return fail(QStringLiteral("%1 takes at most %2 arguments").arg(f).arg(registered->parameterCount));
            const QVariant value = registered->function(a);
            return isText(value) ? boundedText(value.toString()) : value;
        }
        // The page number comes from the caller's lookup under this name. Where the lookup does
        // not know it, the result is 0 and not an error.
        if (f == QLatin1String("PAGENO")) {
            bool found = false;
            const QVariant page = m_lookup ? m_lookup(QStringLiteral("PAGENO"), &found) : QVariant();
            return found ? page : QVariant(0.0);
        }
        // Every function below reads a[0], so this check has to stay ahead of them; PAGENO, which
        // takes none, is handled above it.
        if (!need(1))
            return fail(QStringLiteral("%1 needs an argument").arg(f));
        const QString s = a[0].toString();
        if (f == QLatin1String("TRIM") || f == QLatin1String("RTRIM")) {
            int end = s.size();
            while (end > 0 && s[end - 1].isSpace())
                --end;
            return s.left(end);
        }
        if (f == QLatin1String("ALLTRIM"))
            return s.trimmed();
        if (f == QLatin1String("LTRIM")) {
            int start = 0;
            while (start < s.size() && s[start].isSpace())
                ++start;
            return s.mid(start);
        }
        if (f == QLatin1String("UPPER"))
            return s.toUpper();
        if (f == QLatin1String("LOWER"))
            return s.toLower();
        if (f == QLatin1String("LEN"))
            return double(s.size());
        // What counts as empty depends on the kind: the number 0, an invalid date, a false
        // logical, or a text of blanks. The text "0" is not empty.
        if (f == QLatin1String("EMPTY")) {
            if (isNumber(a[0]))
                return a[0].toDouble() == 0;
            if (isDate(a[0]))
                return !a[0].toDate().isValid();
            if (a[0].typeId() == QMetaType::Bool)
                return !a[0].toBool();
            return s.trimmed().isEmpty();
        }
        // A text that is not wholly a number gives 0, so "12a" yields 0 and not 12.
        if (f == QLatin1String("VAL"))
            return s.trimmed().toDouble();
        if (f == QLatin1String("DTOS")) {
            // The sortable form of a date (index keys): yyyymmdd, blanks for an empty date.
            const QDate date = isText(a[0]) ? QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"))
                                            : a[0].toDate();
            // The eight blanks are as wide as yyyymmdd, so a key joined from several parts keeps
            // its columns, and empty dates sort before real ones.
            return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '));
        }
        if (f == QLatin1String("DTOC")) {
            // A stored date text ("yyyy-mm-dd hh:mm:ss.mmm") reads as its date.
            const QDate date = isText(a[0]) ? QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"))
                                            : a[0].toDate();
            // The text 2024-03-05 10:30:00.000 gives 05-03-2024; one that does not begin with such
            // a date gives an empty text.
            return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString();
        }
        if (f == QLatin1String("STR")) {
            // STR(3.14159, 6, 2) gives 3.14 with two blanks before it. Without further arguments
            // the width is 10 with no decimals. A number longer than the width is not cut:
            // STR(12345, 3) keeps all five digits.
            const double width = need(2) ? a[1].toDouble() : 10;
            const double decimals = need(3) ? a[2].toDouble() : 0;
            // Written as a negated range so that NaN, for which every comparison is false, is
            // refused too, before the conversion to int.
            if (!(width >= 0 && width <= kMaxWidth))
                return fail(QStringLiteral("STR: the width must be between 0 and %1").arg(kMaxWidth));
            if (!(decimals >= 0 && decimals <= kMaxDecimals))
                return fail(QStringLiteral("STR: the decimals must be between 0 and %1").arg(kMaxDecimals));
            return boundedText(
                QString::number(a[0].toDouble(), 'f', int(decimals)).rightJustified(int(width), QLatin1Char(' ')));
        }
        if (f == QLatin1String("LEFT") || f == QLatin1String("RIGHT")) {
            if (!need(2))
                return fail(f + QStringLiteral(" needs 2 arguments"));
            // A negative count has to become 0, because QString::left and right return the whole
            // text for one.
            const int n = qMax(0, a[1].toInt());
            return f == QLatin1String("LEFT") ? s.left(n) : s.right(n);
        }
        if (f == QLatin1String("SUBSTR")) {
            if (!need(2))
                return fail(QStringLiteral("SUBSTR needs 2 arguments"));
            // Positions count from 1 in the language and from 0 in QString: SUBSTR("ABCDE", 2, 3)
            // gives BCD. A start below 1 is taken as 1.
            const int start = qMax(1, a[1].toInt()) - 1;
            // A negative length becomes 0, since mid() would read it as everything up to the end.
            return need(3) ? s.mid(start, qMax(0, a[2].toInt())) : s.mid(start);
        }
        return fail(QStringLiteral("unknown function %1").arg(f));
    }

    const Expression::Lookup& m_lookup;
    QString* m_error;
};

} // namespace

// Parses at once, so an Expression is either ready to evaluate or holds its error from the start.
// The length is checked before any parsing, which also bounds the work of the Lexer.
Expression::Expression(const QString& text, FunctionScope scope) : m_text(text)
{
    if (text.size() > kMaxExpressionLength) {
        m_error = reason(QStringLiteral("η έκφραση έχει πάνω από %1 χαρακτήρες").arg(kMaxExpressionLength),
                         QStringLiteral("the expression is longer than %1 characters").arg(kMaxExpressionLength));
        return;
    }
    if (text.trimmed().isEmpty()) {
        // A blank expression is parsed as a pair of quotes, which gives a valid literal; the
        // parser itself would refuse it as ending too early.
        m_root = Parser(QStringLiteral("\"\""), scope).parse(&m_error);
        return;
    }
    m_root = Parser(text, scope).parse(&m_error);
}

// May be called repeatedly with different lookups, once per row for example, because the tree is
// only read and each call has its own Evaluator.
QVariant Expression::evaluate(const Lookup& lookup, QString* error) const
{
    if (!m_root) {
        if (error)
            *error = this->error();
        return {};
    }
    QString why;
    Evaluator evaluator(lookup, &why);
    const QVariant value = evaluator.eval(*m_root);
    // Written on success as well, which clears a reason left in the caller's string by an earlier
    // call.
    if (error)
        *error = why;
    return value;
}

bool Expression::test(const Lookup& lookup, QString* error) const
{
    const QVariant value = evaluate(lookup, error);
    // Only a logical true passes. A failed evaluation, the number 1 and the text "T" all give
    // false, so a caller that must tell a failure from a plain false has to look at error.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

QString valueText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double d = value.toDouble();
        // Whole numbers are shown without decimals and others with two: 3.0 gives 3 and 2.5 gives
        // 2.50. The limit also keeps huge and infinite values away from the qint64 conversion,
        // which could not hold them.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'f', 2);
    }
    case QMetaType::QDate:
        return value.toDate().isValid() ? value.toDate().toString(QStringLiteral("dd-MM-yyyy")) : QString();
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(QStringLiteral("dd-MM-yyyy"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    default:
        return value.toString();
    }
}

} // namespace report
