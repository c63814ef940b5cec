// The column definitions of every table of the practice database: one list
// per table class (upper-case identifier, column name as spelled, type letter,
// length, decimals, required). The table classes, their column field descriptors,
// the schema scripts and the table-driven tests all come from these lists.
// Dates are "C" columns of 23 characters; logicals "L" 1; memos "M" 10.
#pragma once

// Each table: class name, SQL table name, display name, restriction of the
// first read ("" for none), the macro listing its columns.
#define MODEL_TABLES(T) \
    T(DOCCATEG, "DocCateg", "DocCateg", "", DOCCATEG_COLUMNS) \
    T(ACE, "Ace", "Ace", "", ACE_COLUMNS) \
    T(BANAST, "BAnast", "BAnast", "", BANAST_COLUMNS) \
    T(CA, "Ca", "Ca", "", CA_COLUMNS) \
    T(DIABIT, "Diabit", "Diabit", "", DIABIT_COLUMNS) \
    T(DIOURIT, "Diourit", "Diourit", "", DIOURIT_COLUMNS) \
    T(DOCTOR, "Doctor", "Doctor", "", DOCTOR_COLUMNS) \
    T(FARMALL, "Farmall", "Farmall", "", FARMALL_COLUMNS) \
    T(FIMPRAT, "Fimprat", "Fimprat", "", FIMPRAT_COLUMNS) \
    T(STATIN, "Statin", "Statin", "", STATIN_COLUMNS) \
    T(SXIMA, "Sxima", "Sxima", "", SXIMA_COLUMNS) \
    T(XOLIST, "Xolist", "Xolist", "", XOLIST_COLUMNS) \
    T(ASTHEN, "Asthen", "Asthen", "ACode = -1", ASTHEN_COLUMNS) \
    T(DOCUMENTS, "Documents", "Documents", "ID = -1", DOCUMENTS_COLUMNS) \
    T(AJENDA, "Ajenda", "Ajenda", "ID = -1", AJENDA_COLUMNS) \
    T(CURE, "Cure", "Cure", "ID = -1", CURE_COLUMNS) \
    T(EXETAS, "Exetas", "Exetas", "ID = -1", EXETAS_COLUMNS) \
    T(KLPICT, "Klpict", "KlPict", "ID = -1", KLPICT_COLUMNS) \
    T(NEFRO, "Nefro", "Nefro", "ID = -1", NEFRO_COLUMNS) \
    T(NEURO, "Neuro", "Neuro", "ID = -1", NEURO_COLUMNS) \
    T(OFTALM, "Oftalm", "Oftalm", "ID = -1", OFTALM_COLUMNS) \
    T(AGIA, "Agia", "Agia", "ID = -1", AGIA_COLUMNS) \
    T(FIVALUES, "FiValues", "FiValues", "", FIVALUES_COLUMNS)

// The order of the X lines fixes the column positions, counted from 1, and position 1 becomes the
// primary key in initModelTable. The lists can stand below MODEL_TABLES because a macro body is
// expanded only where it is used. The key is spelled "BaID" here but "BaId" in the other lists
// with a BAID column, and the name is 20 characters long where those have 15.
#define DOCCATEG_COLUMNS(X) \
    X(DOCCATEG, BAID, "BaID", 'N', 11, 0, true) \
    X(DOCCATEG, BANAME, "BaName", 'C', 20, 0, false)

// Each X line yields a pair of accessors in the class. For the second line, ACE::BANAME() becomes
// FieldGet(int(ACE_POS_BANAME)) and ACE::BANAME(v) becomes FieldPut on the same position, which is
// 2.
#define ACE_COLUMNS(X) \
    X(ACE, BAID, "BaId", 'N', 11, 0, true) \
    X(ACE, BANAME, "BaName", 'C', 15, 0, false)

// The first argument of each X line must repeat the class of the list, because the accessors paste
// it into the position name, as in BANAST_POS_BANAME. A line copied from another list with its old
// class would take the position from that other table, and the error stays hidden as long as both
// positions happen to be equal.
#define BANAST_COLUMNS(X) \
    X(BANAST, BAID, "BaId", 'N', 11, 0, true) \
    X(BANAST, BANAME, "BaName", 'C', 15, 0, false)

// Only the key is marked required; the name is not, so code that shows BANAME should be ready for
// a row without one.
#define CA_COLUMNS(X) \
    X(CA, BAID, "BaId", 'N', 11, 0, true) \
    X(CA, BANAME, "BaName", 'C', 15, 0, false)

// The table has an empty restriction in MODEL_TABLES, so the first read in initModelTable is not
// narrowed and the object opens on the table's rows at once, unlike the tables restricted to -1.
#define DIABIT_COLUMNS(X) \
    X(DIABIT, BAID, "BaId", 'N', 11, 0, true) \
    X(DIABIT, BANAME, "BaName", 'C', 15, 0, false)

// The last X line carries no backslash. When a column is appended, the line before it needs one;
// without it the macro ends early and the new X line is left in the header as ordinary code, which
// does not compile.
#define DIOURIT_COLUMNS(X) \
    X(DIOURIT, BAID, "BaId", 'N', 11, 0, true) \
    X(DIOURIT, BANAME, "BaName", 'C', 15, 0, false)

// Nine columns, with the SMS fields and the mobile number placed after S_LEVEL so that positions 1
// to 4 stay as they were. The 200 characters of S_SCODE are for the stored hash, not for what is
// typed at log-in. Notes inside the list must use the block form: the backslash joins the lines
// before comments are removed, so a double-slash note would swallow every column after it.
// modelSchemaScript leaves this table out, so a column added here also needs its own schema step.
#define DOCTOR_COLUMNS(X) \
    X(DOCTOR, BAID, "BaId", 'N', 11, 0, true) \
    X(DOCTOR, BANAME, "BaName", 'C', 15, 0, false) \
    X(DOCTOR, S_SCODE, "S_SCode", 'C', 200, 0, false) /* a salted PBKDF2 hash */ \
    X(DOCTOR, S_LEVEL, "S_Level", 'N', 2, 0, true) \
    /* the doctor's SMS rights and own mobile number (schema level 14) */ \
    X(DOCTOR, SMSCANSEND, "SMSCanSend", 'L', 1, 0, true) \
    X(DOCTOR, SMSONLYINTERNAL, "SMSOnlyInternal", 'L', 1, 0, true) \
    X(DOCTOR, SMSONLYSPECIFIC, "SMSOnlySpecific", 'L', 1, 0, true) \
    X(DOCTOR, SMSNUMBERS, "SMSNumbers", 'M', 10, 0, false) \
    X(DOCTOR, MOBILE, "Mobile", 'C', 15, 0, false)

// The list describes columns, not one fixed table: an object given another table name in its
// constructor reads that table with these same two columns, so such a table must have both "BaId"
// and "BaName".
#define FARMALL_COLUMNS(X) \
    X(FARMALL, BAID, "BaId", 'N', 11, 0, true) \
    X(FARMALL, BANAME, "BaName", 'C', 15, 0, false)

// New columns are best added at the end. The named accessors follow a changed order by themselves,
// but SetPrimaryKey(1) does not: a column put before BAID would become the key.
#define FIMPRAT_COLUMNS(X) \
    X(FIMPRAT, BAID, "BaId", 'N', 11, 0, true) \
    X(FIMPRAT, BANAME, "BaName", 'C', 15, 0, false)

// Lengths count beyond the program's own fields. The schema script text and the column types
// expected from the server are derived from them, so changing the 15 here means that the
// checked-in script and the existing databases have to change with it.
#define STATIN_COLUMNS(X) \
    X(STATIN, BAID, "BaId", 'N', 11, 0, true) \
    X(STATIN, BANAME, "BaName", 'C', 15, 0, false)

// The identifier and the quoted name serve different ends. BANAME names the C++ accessors, while
// "BaName" is put between double quotes in the column list sent to the server. A server that
// compares quoted names by case needs the exact spelling of the table.
#define SXIMA_COLUMNS(X) \
    X(SXIMA, BAID, "BaId", 'N', 11, 0, true) \
    X(SXIMA, BANAME, "BaName", 'C', 15, 0, false)

// Both columns get one descriptor each, made on the first successful open of a model table and
// then shared by all XOLIST objects.
#define XOLIST_COLUMNS(X) \
    X(XOLIST, BAID, "BaId", 'N', 11, 0, true) \
    X(XOLIST, BANAME, "BaName", 'C', 15, 0, false)

// The patient table has 95 columns, and its key is ACODE itself, which is why its restriction
// reads "ACode = -1" and not "ID = -1". Several names differ by one letter but not in type: ASD_B
// (24) is a logical and SD_B (25) a text of 10, AYPERD_B (32) is a logical and YPERD_B (26) a
// text, and AKETOX1 (17) is a logical while AKETOX2 (57) is a number. AYEAR has the 23 characters
// of a date, so it holds more than a year number. Mixing up such a pair still compiles, since the
// accessors all take a QVariant.
#define ASTHEN_COLUMNS(X) \
    X(ASTHEN, ACODE, "ACode", 'N', 11, 0, true) \
    X(ASTHEN, ACODE2, "ACode2", 'C', 8, 0, false) \
    X(ASTHEN, AONEPON, "AOnepon", 'C', 40, 0, false) \
    X(ASTHEN, AFILO, "AFilo", 'N', 11, 0, true) \
    X(ASTHEN, AFATHER, "AFather", 'C', 10, 0, false) \
    X(ASTHEN, AYEAR, "AYear", 'C', 23, 0, false) \
    X(ASTHEN, ATOPOS, "ATopos", 'C', 35, 0, false) \
    X(ASTHEN, AFAMILY, "AFamily", 'N', 11, 0, true) \
    X(ASTHEN, APAIDIA, "APaidia", 'N', 2, 0, true) \
    X(ASTHEN, AEDUCATE, "AEducate", 'N', 11, 0, true) \
    X(ASTHEN, AADDRESS, "AAddress", 'C', 45, 0, false) \
    X(ASTHEN, ATEL1, "ATel1", 'C', 25, 0, false) \
    X(ASTHEN, ATEL2, "ATel2", 'C', 25, 0, false) \
    X(ASTHEN, ACOME, "ACome", 'C', 23, 0, false) \
    X(ASTHEN, AEMFANISI, "AEmfanisi", 'N', 3, 0, true) \
    X(ASTHEN, ACLASSIC, "AClassic", 'L', 1, 0, true) \
    X(ASTHEN, AKETOX1, "AKetox1", 'L', 1, 0, true) \
    X(ASTHEN, TYXMETR, "TYxmetr", 'L', 1, 0, true) \
    X(ASTHEN, ASDYTYPE, "ASdytype", 'C', 1, 0, false) \
    X(ASTHEN, AAUTONOSO, "AAutonoso", 'L', 1, 0, true) \
    X(ASTHEN, ATHIROID, "AThiroid", 'L', 1, 0, true) \
    X(ASTHEN, ASD_F, "ASd_f", 'L', 1, 0, true) \
    X(ASTHEN, ASD_M, "ASd_m", 'L', 1, 0, true) \
    X(ASTHEN, ASD_B, "ASd_b", 'L', 1, 0, true) \
    X(ASTHEN, SD_B, "SD_b", 'C', 10, 0, false) \
    X(ASTHEN, YPERD_B, "YPerd_b", 'C', 10, 0, false) \
    X(ASTHEN, YPERT_B, "YPert_b", 'C', 10, 0, false) \
    X(ASTHEN, SN_B, "SN_b", 'C', 10, 0, false) \
    X(ASTHEN, PAX_B, "PAx_b", 'C', 10, 0, false) \
    X(ASTHEN, AYPERD_F, "AYperd_f", 'L', 1, 0, true) \
    X(ASTHEN, AYPERD_M, "AYperd_m", 'L', 1, 0, true) \
    X(ASTHEN, AYPERD_B, "AYperd_b", 'L', 1, 0, true) \
    X(ASTHEN, AYPERT_F, "AYpert_f", 'L', 1, 0, true) \
    X(ASTHEN, AYPERT_M, "AYpert_m", 'L', 1, 0, true) \
    X(ASTHEN, AYPERT_B, "AYpert_b", 'L', 1, 0, true) \
    X(ASTHEN, ASN_F, "ASn_f", 'L', 1, 0, true) \
    X(ASTHEN, ASN_M, "ASn_m", 'L', 1, 0, true) \
    X(ASTHEN, ASN_B, "ASn_b", 'L', 1, 0, true) \
    X(ASTHEN, AFAT_F, "AFat_f", 'L', 1, 0, true) \
    X(ASTHEN, AFAT_M, "AFat_m", 'L', 1, 0, true) \
    X(ASTHEN, AFAT_B, "AFat_b", 'L', 1, 0, true) \
    X(ASTHEN, AEMINARXI, "AEminArxi", 'N', 2, 0, true) \
    X(ASTHEN, AEMINSTOP, "AEminStop", 'N', 2, 0, true) \
    X(ASTHEN, APAIDIAAR, "APaidiaar", 'N', 2, 0, true) \
    X(ASTHEN, AYPTEK, "AYptek", 'L', 1, 0, true) \
    X(ASTHEN, AYPTEKS, "AYpteks", 'C', 30, 0, false) \
    X(ASTHEN, AERNORMAL, "AErNormal", 'L', 1, 0, true) \
    X(ASTHEN, AARMINOR, "AArminor", 'L', 1, 0, true) \
    X(ASTHEN, ASYXNOR, "ASyxnor", 'L', 1, 0, true) \
    X(ASTHEN, AMINORIA, "AMinoria", 'L', 1, 0, true) \
    X(ASTHEN, APAGREAS, "APagreas", 'N', 11, 0, true) \
    X(ASTHEN, ADIAVITI, "ADiaviti", 'N', 11, 0, true) \
    X(ASTHEN, ADISLEPID, "ADislepid", 'N', 11, 0, true) \
    X(ASTHEN, AYPERRIX, "AYperrix", 'N', 11, 0, true) \
    X(ASTHEN, AYPOKOMA, "AYpokoma", 'N', 11, 0, true) \
    X(ASTHEN, AYPOGLIK, "AYpoglik", 'N', 11, 0, true) \
    X(ASTHEN, AKETOX2, "AKetox2", 'N', 11, 0, true) \
    X(ASTHEN, APAGETOS, "APagetos", 'N', 4, 0, true) \
    X(ASTHEN, ADIAETOS, "ADiaetos", 'N', 4, 0, true) \
    X(ASTHEN, ADISETOS, "ADisetos", 'N', 4, 0, true) \
    X(ASTHEN, AYPETOS, "AYpetos", 'N', 4, 0, true) \
    X(ASTHEN, AYPOKETOS, "AYpoketos", 'N', 4, 0, true) \
    X(ASTHEN, AYPOGETOS, "AYpogetos", 'N', 4, 0, true) \
    X(ASTHEN, AKENETOS, "AKenetos", 'N', 4, 0, true) \
    X(ASTHEN, AS_NETOS, "AS_Netos", 'N', 4, 0, true) \
    X(ASTHEN, AYPEETOS, "AYpeetos", 'N', 4, 0, true) \
    X(ASTHEN, AKANETOS, "AKanetos", 'N', 4, 0, true) \
    X(ASTHEN, AAEEETOS, "AAeeetos", 'N', 4, 0, true) \
    X(ASTHEN, ANEFETOS, "ANefetos", 'N', 4, 0, true) \
    X(ASTHEN, AOFTETOS, "AOftetos", 'N', 4, 0, true) \
    X(ASTHEN, AFOTETOS, "AFotetos", 'N', 4, 0, true) \
    X(ASTHEN, AKROTETOS, "AKrotetos", 'N', 4, 0, true) \
    X(ASTHEN, AS_N, "AS_n", 'N', 11, 0, true) \
    X(ASTHEN, AYPERTASI, "AYpertasi", 'N', 11, 0, true) \
    X(ASTHEN, AKANEPAR, "AKanepar", 'N', 11, 0, true) \
    X(ASTHEN, AAEE, "AAee", 'N', 11, 0, true) \
    X(ASTHEN, ANEFRO, "ANefro", 'N', 11, 0, true) \
    X(ASTHEN, AOFTHALMO, "AOfthalmo", 'N', 11, 0, true) \
    X(ASTHEN, AFOTO, "AFoto", 'N', 11, 0, true) \
    X(ASTHEN, ASMOKE, "ASmoke", 'N', 3, 0, true) \
    X(ASTHEN, AKROT, "AKrot", 'N', 11, 0, true) \
    X(ASTHEN, AINOPNEMA, "AInopnema", 'N', 6, 2, true) \
    X(ASTHEN, AMETVAR, "AMetVar", 'N', 3, 0, true) \
    X(ASTHEN, ADISKIA, "ADiskia", 'N', 3, 0, true) \
    X(ASTHEN, AINSULIN, "AInsulin", 'N', 3, 0, true) \
    X(ASTHEN, AALLA, "AAlla", 'C', 30, 0, false) \
    X(ASTHEN, ADIETEM, "ADietem", 'L', 1, 0, true) \
    X(ASTHEN, ACALORIES, "ACalories", 'N', 4, 0, true) \
    X(ASTHEN, AMEMO, "AMemo", 'M', 10, 0, false) \
    X(ASTHEN, ASAKXARO, "ASakxaro", 'N', 3, 0, true) \
    X(ASTHEN, ASAKDATE, "ASakdate", 'C', 23, 0, false) \
    X(ASTHEN, AHBAR, "AHbar", 'N', 4, 1, true) \
    X(ASTHEN, AHBAIC, "AHbaic", 'N', 4, 1, true) \
    X(ASTHEN, ADISKSTAR, "ADiskStar", 'L', 1, 0, true) \
    X(ASTHEN, AINSULSTAR, "AInsulStar", 'L', 1, 0, true)

// The date comes before the patient code here: DOCDATE is position 2 and ACODE position 3, while
// the other tables with an ID key and an ACODE column have ACODE at 2 and their date at 3. Code
// that works by position across these tables must not assume one layout. DOCFILE takes up to 200
// characters and COMMENTS up to 80.
#define DOCUMENTS_COLUMNS(X) \
    X(DOCUMENTS, ID, "ID", 'N', 11, 0, true) \
    X(DOCUMENTS, DOCDATE, "DocDate", 'C', 23, 0, false) \
    X(DOCUMENTS, ACODE, "ACode", 'N', 11, 0, true) \
    X(DOCUMENTS, DOCTORID, "DoctorID", 'N', 11, 0, true) \
    X(DOCUMENTS, CATEGORYID, "CategoryID", 'N', 11, 0, true) \
    X(DOCUMENTS, DOCFILE, "DocFile", 'C', 200, 0, false) \
    X(DOCUMENTS, COMMENTS, "Comments", 'C', 80, 0, false)

// The restriction "ID = -1" refers to the key in position 1, so a new object starts without rows
// until another restriction is set. ACODE and DOCTORID are plain numbers in this definition;
// nothing in the list ties them to ASTHEN or DOCTOR, so keeping them valid is up to the code that
// writes them.
#define AJENDA_COLUMNS(X) \
    X(AJENDA, ID, "ID", 'N', 11, 0, true) \
    X(AJENDA, ACODE, "ACode", 'N', 11, 0, true) \
    X(AJENDA, ADATE, "ADate", 'C', 23, 0, false) \
    X(AJENDA, DOCTORID, "DoctorID", 'N', 11, 0, true) \
    X(AJENDA, NOTES, "Notes", 'M', 10, 0, false)

// The numbers in the CDOSI names do not follow the positions. CDOSI10 to CDOSI12 alternate with
// CSOULF, CDIGOUAN and CALLA at 7 to 12, CDOSI1 to CDOSI4 come at 29 to 32, CDOSI5 to CDOSI7 at 38
// to 40, and CDOSI13 follows CALLA2 as the last column, 48. Computing a position from the number
// in the name would therefore hit the wrong field, so use the accessors. The column of CMES2 is
// spelled "Cmes2", with a small m unlike "CMes1", and this spelling is what goes into the query.
#define CURE_COLUMNS(X) \
    X(CURE, ID, "Id", 'N', 11, 0, true) \
    X(CURE, ACODE, "ACode", 'N', 11, 0, true) \
    X(CURE, CDATE, "CDate", 'C', 23, 0, false) \
    X(CURE, CDOCTOR, "CDoctor", 'N', 11, 0, true) \
    X(CURE, CDIABIT, "CDiabit", 'L', 1, 0, true) \
    X(CURE, CDIABMEMO, "CDiabmemo", 'M', 10, 0, false) \
    X(CURE, CSOULF, "CSoulf", 'N', 11, 0, true) \
    X(CURE, CDOSI10, "CDosI10", 'C', 27, 0, false) \
    X(CURE, CDIGOUAN, "CDigouan", 'N', 11, 0, true) \
    X(CURE, CDOSI11, "CDosI11", 'C', 27, 0, false) \
    X(CURE, CALLA, "CAlla", 'N', 11, 0, true) \
    X(CURE, CDOSI12, "CDosI12", 'C', 27, 0, false) \
    X(CURE, CINSOULIN, "CInsoulin", 'L', 1, 0, true) \
    X(CURE, CSXIMA, "CSxima", 'N', 11, 0, true) \
    X(CURE, CPROI1, "CProi1", 'N', 2, 0, true) \
    X(CURE, CPROI2, "CProi2", 'N', 2, 0, true) \
    X(CURE, CMES1, "CMes1", 'N', 2, 0, true) \
    X(CURE, CMES2, "Cmes2", 'N', 2, 0, true) \
    X(CURE, CBRAD1, "CBrad1", 'N', 2, 0, true) \
    X(CURE, CBRAD2, "CBrad2", 'N', 2, 0, true) \
    X(CURE, CNYXTA1, "CNyxta1", 'N', 2, 0, true) \
    X(CURE, CNYXTA2, "CNyxta2", 'N', 2, 0, true) \
    X(CURE, CINSLMEMO, "CInslMemo", 'M', 10, 0, false) \
    X(CURE, CYPERTAS, "CYpertas", 'L', 1, 0, true) \
    X(CURE, CACE, "CAce", 'N', 11, 0, true) \
    X(CURE, CBANAST, "CBanast", 'N', 11, 0, true) \
    X(CURE, CCA, "CCa", 'N', 11, 0, true) \
    X(CURE, CDIOURIT, "CDiourit", 'N', 11, 0, true) \
    X(CURE, CDOSI1, "CDosI1", 'C', 27, 0, false) \
    X(CURE, CDOSI2, "CDosI2", 'C', 27, 0, false) \
    X(CURE, CDOSI3, "CDosI3", 'C', 27, 0, false) \
    X(CURE, CDOSI4, "CDosI4", 'C', 27, 0, false) \
    X(CURE, CRESTYPER, "CRestyper", 'C', 50, 0, false) \
    X(CURE, CLIPIDEM, "CLipidem", 'L', 1, 0, true) \
    X(CURE, CSTATIN, "CStatin", 'N', 11, 0, true) \
    X(CURE, CFIMPRAT, "CFimPrat", 'N', 11, 0, true) \
    X(CURE, CXOLISTER, "CXolister", 'N', 11, 0, true) \
    X(CURE, CDOSI5, "CDosI5", 'C', 27, 0, false) \
    X(CURE, CDOSI6, "CDosI6", 'C', 27, 0, false) \
    X(CURE, CDOSI7, "CDosI7", 'C', 27, 0, false) \
    X(CURE, CRESTLIP, "CRestLip", 'C', 50, 0, false) \
    X(CURE, CLIPIMEMO, "CLipiMemo", 'M', 10, 0, false) \
    X(CURE, CRESTDRUG, "CRestDrug", 'L', 1, 0, true) \
    X(CURE, CFARMMEMO, "CFarmMemo", 'M', 10, 0, false) \
    X(CURE, CCOMM7, "CComm7", 'C', 61, 0, false) \
    X(CURE, CCOMM8, "CComm8", 'C', 61, 0, false) \
    X(CURE, CALLA2, "CAlla2", 'N', 11, 0, true) \
    X(CURE, CDOSI13, "CDosI13", 'C', 27, 0, false)

// The 43 columns are mostly numbers whose decimals vary even between neighbours: EXHDL has one
// decimal and EXLDL none, EXKREAT has two and EXKATHKRE none. Input masks and rounding should come
// from the descriptor of the column, not from a format shared by a group. EXHBARC (7), EXHBAR (8)
// and EXHB (11) are easy to confuse, and as all three are 4 long with one decimal, a mix-up does
// not show in the format. EXOUROKAL is the exception among the results, a text of one character.
#define EXETAS_COLUMNS(X) \
    X(EXETAS, ID, "Id", 'N', 11, 0, true) \
    X(EXETAS, ACODE, "ACode", 'N', 11, 0, true) \
    X(EXETAS, EXDATE, "ExDate", 'C', 23, 0, false) \
    X(EXETAS, EXDOCTOR, "ExDoctor", 'N', 11, 0, true) \
    X(EXETAS, EXSN, "ExSn", 'N', 3, 0, true) \
    X(EXETAS, EXSMG, "ExSmg", 'N', 3, 0, true) \
    X(EXETAS, EXHBARC, "ExHbarc", 'N', 4, 1, true) \
    X(EXETAS, EXHBAR, "ExHbar", 'N', 4, 1, true) \
    X(EXETAS, EXGENAIMA, "ExGenAima", 'N', 5, 0, true) \
    X(EXETAS, EXHT, "ExHt", 'N', 4, 1, true) \
    X(EXETAS, EXHB, "ExHb", 'N', 4, 1, true) \
    X(EXETAS, EXATMOPET, "ExAtmopet", 'N', 5, 1, true) \
    X(EXETAS, EXGENOUR, "ExGenour", 'N', 4, 0, true) \
    X(EXETAS, EXOUROKAL, "ExOuroKal", 'C', 1, 0, false) \
    X(EXETAS, EXOURIA, "ExOuria", 'N', 3, 0, true) \
    X(EXETAS, EXKREAT, "ExKreat", 'N', 4, 2, true) \
    X(EXETAS, EXKATHKRE, "ExKathkre", 'N', 3, 0, true) \
    X(EXETAS, EXNATRIO, "ExNatrio", 'N', 3, 0, true) \
    X(EXETAS, EXKALIO, "ExKalio", 'N', 3, 1, true) \
    X(EXETAS, EXGFR, "ExGfr", 'N', 3, 0, true) \
    X(EXETAS, EXSGOT, "ExSgot", 'N', 3, 0, true) \
    X(EXETAS, EXSGPT, "ExSgpt", 'N', 3, 0, true) \
    X(EXETAS, EXGGT, "ExGgt", 'N', 2, 0, true) \
    X(EXETAS, EXAF, "ExAf", 'N', 3, 0, true) \
    X(EXETAS, EXLEYKOM, "ExLeykom", 'N', 3, 1, true) \
    X(EXETAS, EXLEYTINI, "ExLeytini", 'N', 3, 1, true) \
    X(EXETAS, EXOURIKO, "ExOuriko", 'N', 4, 1, true) \
    X(EXETAS, EXXOLIST, "ExXolist", 'N', 3, 0, true) \
    X(EXETAS, EXHDL, "ExHdl", 'N', 4, 1, true) \
    X(EXETAS, EXLDL, "ExLdl", 'N', 3, 0, true) \
    X(EXETAS, EXTRIGLI, "ExTrigLi", 'N', 3, 0, true) \
    X(EXETAS, EXLP_A, "ExLp_a", 'N', 4, 1, true) \
    X(EXETAS, EXAPOA, "ExApoa", 'N', 5, 1, true) \
    X(EXETAS, EXAPOB, "ExApob", 'N', 5, 1, true) \
    X(EXETAS, EXML24H, "ExMl24H", 'N', 3, 0, true) \
    X(EXETAS, EXML8H, "ExMl8H", 'N', 3, 0, true) \
    X(EXETAS, EXMEMO, "ExMemo", 'M', 10, 0, false) \
    X(EXETAS, EXT3, "ExT3", 'N', 6, 2, true) \
    X(EXETAS, EXT4, "ExT4", 'N', 6, 2, true) \
    X(EXETAS, EXFT4, "ExFT4", 'N', 6, 2, true) \
    X(EXETAS, EXTSH, "ExTSH", 'N', 6, 2, true) \
    X(EXETAS, EXCA, "ExCa", 'N', 4, 1, true) \
    X(EXETAS, EXP, "ExP", 'N', 3, 1, true)

// The display name in MODEL_TABLES is "KlPict" while the SQL name is "Klpict", so the label of
// this table must not be used as its table name. KWH (9) and KW (16) are separate columns of the
// same type and size. KHKG is a free text of 80 characters, whereas KAP1 and KAP2 are whole
// numbers of 3. KBMI is a stored column of its own, so writing KVAROS or KHEIGHT through the
// accessors does not recalculate it.
#define KLPICT_COLUMNS(X) \
    X(KLPICT, ID, "Id", 'N', 11, 0, true) \
    X(KLPICT, ACODE, "ACode", 'N', 11, 0, true) \
    X(KLPICT, KDATE, "KDate", 'C', 23, 0, false) \
    X(KLPICT, KDOCTOR, "KDoctor", 'N', 11, 0, true) \
    X(KLPICT, KVAROS, "KVaros", 'N', 6, 2, true) \
    X(KLPICT, KHEIGHT, "KHeight", 'N', 4, 2, true) \
    X(KLPICT, KBMI, "KBmi", 'N', 5, 1, true) \
    X(KLPICT, KSFIXI, "KSfixi", 'N', 3, 0, true) \
    X(KLPICT, KWH, "KWh", 'N', 4, 2, true) \
    X(KLPICT, KHKG, "KHkg", 'C', 80, 0, false) \
    X(KLPICT, KPERSFIXA, "KPersFixa", 'L', 1, 0, true) \
    X(KLPICT, KPERSFIXD, "KPersFixd", 'L', 1, 0, true) \
    X(KLPICT, KMEMO, "KMemo", 'M', 10, 0, false) \
    X(KLPICT, KAP1, "KAp1", 'N', 3, 0, true) \
    X(KLPICT, KAP2, "KAp2", 'N', 3, 0, true) \
    X(KLPICT, KW, "KW", 'N', 4, 2, true)

// NKREATINI keeps one decimal, but EXKREAT in EXETAS keeps two: a value such as 1.25 fits there
// and not here, so copying between the two tables can lose a digit. NGFR and EXGFR do agree, both
// being whole numbers of 3. NPTH and N25OHD3 come after the memo, so the memo at position 10 is
// not the end of the row.
#define NEFRO_COLUMNS(X) \
    X(NEFRO, ID, "Id", 'N', 11, 0, true) \
    X(NEFRO, ACODE, "ACode", 'N', 11, 0, true) \
    X(NEFRO, NDATE, "NDate", 'C', 23, 0, false) \
    X(NEFRO, NDOCTOR, "NDoctor", 'N', 11, 0, true) \
    X(NEFRO, NML, "NMl", 'N', 5, 1, true) \
    X(NEFRO, NML8, "NMl8", 'N', 5, 1, true) \
    X(NEFRO, NLEFKOMA, "NLefkoma", 'N', 4, 1, true) \
    X(NEFRO, NKREATINI, "NKreatini", 'N', 5, 1, true) \
    X(NEFRO, NGFR, "NGfr", 'N', 3, 0, true) \
    X(NEFRO, NMEMO, "NMemo", 'M', 10, 0, false) \
    X(NEFRO, NPTH, "NPth", 'N', 3, 0, true) \
    X(NEFRO, N25OHD3, "N25OHD3", 'N', 4, 1, true)

// Positions 5 to 12 are four pairs of logicals, each with the A column directly before its D
// column, and the memo closes the row at 13. All eight are required, so a new row should get a
// definite true or false in each of them and not be left without a value.
#define NEURO_COLUMNS(X) \
    X(NEURO, ID, "Id", 'N', 11, 0, true) \
    X(NEURO, ACODE, "ACode", 'N', 11, 0, true) \
    X(NEURO, NEDATE, "NeDate", 'C', 23, 0, false) \
    X(NEURO, NEDOCTOR, "NeDoctor", 'N', 11, 0, true) \
    X(NEURO, NEFOOTA, "NeFootA", 'L', 1, 0, true) \
    X(NEURO, NEFOOTD, "NeFootD", 'L', 1, 0, true) \
    X(NEURO, NEELKOSA, "NeElkosA", 'L', 1, 0, true) \
    X(NEURO, NEELKOSD, "NeElkosD", 'L', 1, 0, true) \
    X(NEURO, NEAXILA, "NeAxilA", 'L', 1, 0, true) \
    X(NEURO, NEAXILD, "NeAxilD", 'L', 1, 0, true) \
    X(NEURO, NEPALESTA, "NePalestA", 'L', 1, 0, true) \
    X(NEURO, NEPALESTD, "NePalestD", 'L', 1, 0, true) \
    X(NEURO, NEMEMO, "NeMemo", 'M', 10, 0, false)

// From position 5 to 20 the columns come in pairs, A at the odd position and D at the even one.
// The first pair, OOXITA and OOXITD, holds numbers of 2 digits; the seven pairs after it are
// logicals, so a loop over the pairs must treat 5 and 6 apart. OFLA, a text of 80 characters,
// follows the memo as column 22.
#define OFTALM_COLUMNS(X) \
    X(OFTALM, ID, "Id", 'N', 11, 0, true) \
    X(OFTALM, ACODE, "ACode", 'N', 11, 0, true) \
    X(OFTALM, ODATE, "ODate", 'C', 23, 0, false) \
    X(OFTALM, ODOCTOR, "ODoctor", 'N', 11, 0, true) \
    X(OFTALM, OOXITA, "OOxitA", 'N', 2, 0, true) \
    X(OFTALM, OOXITD, "OOxitD", 'N', 2, 0, true) \
    X(OFTALM, OKATARA, "OKatarA", 'L', 1, 0, true) \
    X(OFTALM, OKATARD, "OKatarD", 'L', 1, 0, true) \
    X(OFTALM, OIPOSTRA, "OIpostrA", 'L', 1, 0, true) \
    X(OFTALM, OIPOSTRD, "OIpostrD", 'L', 1, 0, true) \
    X(OFTALM, OOXROA, "OOxroA", 'L', 1, 0, true) \
    X(OFTALM, OOXROD, "OOxroD", 'L', 1, 0, true) \
    X(OFTALM, OPROPARA, "OProparA", 'L', 1, 0, true) \
    X(OFTALM, OPROPARD, "OProparD", 'L', 1, 0, true) \
    X(OFTALM, OPARAGA, "OParagA", 'L', 1, 0, true) \
    X(OFTALM, OPARAGD, "OParagD", 'L', 1, 0, true) \
    X(OFTALM, OBLINDA, "OBlindA", 'L', 1, 0, true) \
    X(OFTALM, OBLINDD, "OBlindD", 'L', 1, 0, true) \
    X(OFTALM, OFOTOA, "OFotoA", 'L', 1, 0, true) \
    X(OFTALM, OFOTOD, "OFotoD", 'L', 1, 0, true) \
    X(OFTALM, OMEMO, "OMemo", 'M', 10, 0, false) \
    X(OFTALM, OFLA, "OFla", 'C', 80, 0, false)

// The flags do not all stand in the same order as the columns that go with them. AGAEE, AGSN and
// AGKOPOSI come directly before their ETOS number, but AGTHETOS (20) comes before AGTH (21). The
// comment texts at 23 to 27 start with AGSNCOMMENT although AGAEE is the first flag. Stepping from
// a flag to the next position is therefore unreliable; use the names. AGDSPA and AGDSPD are texts
// of 4 characters, not numbers, so they need converting before any comparison by size.
#define AGIA_COLUMNS(X) \
    X(AGIA, ID, "Id", 'N', 11, 0, true) \
    X(AGIA, ACODE, "ACode", 'N', 11, 0, true) \
    X(AGIA, AGDATE, "AGDate", 'C', 23, 0, false) \
    X(AGIA, AGDOCTOR, "AGDoctor", 'N', 11, 0, true) \
    X(AGIA, AGAEE, "AGAee", 'L', 1, 0, true) \
    X(AGIA, AGAEEETOS, "AGAeeetos", 'N', 4, 0, true) \
    X(AGIA, AGSN, "AGsn", 'L', 1, 0, true) \
    X(AGIA, AGSNETOS, "AGsnEtos", 'N', 4, 0, true) \
    X(AGIA, AGKOPOSI, "AGKoposi", 'L', 1, 0, true) \
    X(AGIA, AGKOPETOS, "AGkopetos", 'N', 4, 0, true) \
    X(AGIA, AGMEMO, "AGMemo", 'M', 10, 0, false) \
    X(AGIA, AGSFIXISA, "AGSfixisa", 'L', 1, 0, true) \
    X(AGIA, AGSFIXISD, "AGSfixisd", 'L', 1, 0, true) \
    X(AGIA, AGTRIPLEXA, "AGTriplexa", 'L', 1, 0, true) \
    X(AGIA, AGTRIPLEXD, "AGTriplexd", 'L', 1, 0, true) \
    X(AGIA, AGDSPA, "AGdspA", 'C', 4, 0, false) \
    X(AGIA, AGDSPAETOS, "AGdspAEtos", 'N', 4, 0, true) \
    X(AGIA, AGDSPD, "AGdspD", 'C', 4, 0, false) \
    X(AGIA, AGDSPDETOS, "AGdspDEtos", 'N', 4, 0, true) \
    X(AGIA, AGTHETOS, "AGthetos", 'N', 4, 0, true) \
    X(AGIA, AGTH, "AGth", 'L', 1, 0, true) \
    X(AGIA, AGYPERIHOG, "AGYperihog", 'L', 1, 0, true) \
    X(AGIA, AGSNCOMMENT, "AGSnComment", 'C', 30, 0, false) \
    X(AGIA, AGAEECOMMENT, "AGAeeComment", 'C', 30, 0, false) \
    X(AGIA, AGTHCOMMENT, "AGThComment", 'C', 30, 0, false) \
    X(AGIA, AGKOPCOMMENT, "AGKopComment", 'C', 30, 0, false) \
    X(AGIA, AGDSPDCOMMENT, "AGDspDComment", 'C', 30, 0, false)

// Unlike the patient tables before it, this one has no ACODE and no restriction, so it is read
// without narrowing when opened. The four limits at positions 5 to 8 form two from and upto pairs,
// each 11 long with 4 decimals, which is finer than any number column of EXETAS. The limits are
// required, so zero and "no limit" cannot be told apart by a missing value. The texts are short: 4
// characters for VSECTION, 20 for VLABEL and 10 for VFLDNAME, and a longer value does not fit the
// definition.
#define FIVALUES_COLUMNS(X) \
    X(FIVALUES, ID, "Id", 'N', 11, 0, true) \
    X(FIVALUES, VSECTION, "VSection", 'C', 4, 0, false) \
    X(FIVALUES, VLABEL, "VLabel", 'C', 20, 0, false) \
    X(FIVALUES, VFLDNAME, "VFldName", 'C', 10, 0, false) \
    X(FIVALUES, VVLDFROM, "VVldFrom", 'N', 11, 4, true) \
    X(FIVALUES, VVLDUPTO, "VVldUpto", 'N', 11, 4, true) \
    X(FIVALUES, VNRMFROM, "VNrmFrom", 'N', 11, 4, true) \
    X(FIVALUES, VNRMUPTO, "VNrmUpto", 'N', 11, 4, true)
