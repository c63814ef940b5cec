// User-defined printouts: their stored definitions (UDPMaster, one row per
// printout; UDPDetail, one row per column) and the expression catalogue of a
// table, whose expression n is also the merge symbol "##" + n in three digits.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The printout header as the generator reads it (defaults filled in).
struct UdpMasterHeader {
    QString title;
    int fontId = 0;
    int fontSize = 0;
    int titleFontSize = 0;
    bool hasGrid = false;
    int portLandId = 1;
};

struct UdpMasterRow : UdpMasterHeader {
    int id = 0;
};

struct UdpDetailRow {
    int exprId = 0;
    int printOrder = 0;
    QString caption; // blanks only count as none
};

// The header of printout `id`; nothing unless exactly one row is read.
std::optional<UdpMasterHeader> loadUdpMaster(int id);
// The columns of printout `masterId`, by PrintOrder.
QList<UdpDetailRow> loadUdpDetails(int masterId);
// {Title, ID} of the printouts of a table, in the order the table gives them.
QList<QPair<QString, int>> udpPrintoutsOfTable(int tableId);
// The printouts of a table whole, by ID.
QList<UdpMasterRow> udpMastersOfTable(int tableId);

// The printout fonts: {"Arial", 1}, {"Verdana", 2}, {"MS Sans Serif", 3}, {"Courier", 4}.
extern QList<QPair<QString, int>> AUDPFONTS;
void fillUdpFonts();
// 0 is "Arial"; an id the table lacks gives the look-up's "<Deleted>" text.
QString udpFontName(int fontId);

inline constexpr int UDP_DEFAULT_FONTSIZE = 8;
inline constexpr int UDP_DEFAULT_TITLEFONTSIZE = 10;
inline constexpr int UDP_DEFAULT_ORIENTATION = 1;

// The value of a column of the record being evaluated (by name).
using UdpRecord = std::function<QVariant(const QString& column)>;

// One row of a table's expression catalogue.
struct UdpExpression {
    int id = 0;
    QString greek;
    QString english;
    QString type; // N, N2, C, M, L, D, CA52, CN, CZ6, J
    std::function<QVariant(const UdpRecord& record, const QVariant& extra)> evaluate;
    // The caption by the forced-English flag.
    QString caption() const;
};

// The catalogue of a table (row n holds expression n); empty for a table without one.
QList<UdpExpression> udpCatalogue(int tableId);
// "##007" for 7.
QString udpMergeSymbol(int exprId);
// Names the printouts of a table in window captions.
QString GETUDPCAPTION(int tableId);

// The table number of the SMS log.
inline constexpr int UDP_TABLE_SMSLOG = 901;
