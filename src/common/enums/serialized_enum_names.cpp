// Name tables of the enumerations that the syntax tree and the catalog records
// persist: the names a serializer writes when it writes enumerations as text.
// Rows are sorted by value; a value's first row is its canonical name, any
// further rows of the same value are aliases that FromString accepts.

#include "vellum/common/enum_util.hpp"
#include "vellum/common/enums/aggregate_handling.hpp"
#include "vellum/common/enums/catalog_type.hpp"
#include "vellum/common/enums/compression_type.hpp"
#include "vellum/common/enums/cte_materialize.hpp"
#include "vellum/common/enums/deprecated_index_type.hpp"
#include "vellum/common/enums/enum_name_table.hpp"
#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/enums/join_type.hpp"
#include "vellum/common/enums/joinref_type.hpp"
#include "vellum/common/enums/lambda_syntax_type.hpp"
#include "vellum/common/enums/on_create_conflict.hpp"
#include "vellum/common/enums/order_type.hpp"
#include "vellum/common/enums/ordinality_type.hpp"
#include "vellum/common/enums/sample_method.hpp"
#include "vellum/common/enums/set_operation_type.hpp"
#include "vellum/common/enums/statement_type.hpp"
#include "vellum/common/enums/subquery_type.hpp"
#include "vellum/common/enums/table_column_type.hpp"
#include "vellum/common/enums/tableref_type.hpp"
#include "vellum/common/enums/window_boundary.hpp"
#include "vellum/function/macro_function.hpp"
#include "vellum/main/extension_install_info.hpp"
#include "vellum/parser/constraint.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"
#include "vellum/parser/query_node.hpp"
#include "vellum/parser/result_modifier.hpp"

namespace vellum {

namespace {

const EnumNameEntry EXPRESSION_TYPE_NAMES[] = {
    {0, "INVALID"},
    {12, "OPERATOR_CAST"},
    {13, "OPERATOR_NOT"},
    {14, "OPERATOR_IS_NULL"},
    {15, "OPERATOR_IS_NOT_NULL"},
    {16, "OPERATOR_UNPACK"},
    {25, "COMPARE_EQUAL"},
    {26, "COMPARE_NOTEQUAL"},
    {27, "COMPARE_LESSTHAN"},
    {28, "COMPARE_GREATERTHAN"},
    {29, "COMPARE_LESSTHANOREQUALTO"},
    {30, "COMPARE_GREATERTHANOREQUALTO"},
    {35, "COMPARE_IN"},
    {36, "COMPARE_NOT_IN"},
    {37, "COMPARE_DISTINCT_FROM"},
    {38, "COMPARE_BETWEEN"},
    {39, "COMPARE_NOT_BETWEEN"},
    {40, "COMPARE_NOT_DISTINCT_FROM"},
    {50, "CONJUNCTION_AND"},
    {51, "CONJUNCTION_OR"},
    {75, "VALUE_CONSTANT"},
    {76, "VALUE_PARAMETER"},
    {77, "VALUE_TUPLE"},
    {78, "VALUE_TUPLE_ADDRESS"},
    {79, "VALUE_NULL"},
    {80, "VALUE_VECTOR"},
    {81, "VALUE_SCALAR"},
    {82, "VALUE_DEFAULT"},
    {100, "AGGREGATE"},
    {101, "BOUND_AGGREGATE"},
    {102, "GROUPING_FUNCTION"},
    {110, "WINDOW_AGGREGATE"},
    {120, "WINDOW_RANK"},
    {121, "WINDOW_RANK_DENSE"},
    {122, "WINDOW_NTILE"},
    {123, "WINDOW_PERCENT_RANK"},
    {124, "WINDOW_CUME_DIST"},
    {125, "WINDOW_ROW_NUMBER"},
    {130, "WINDOW_FIRST_VALUE"},
    {131, "WINDOW_LAST_VALUE"},
    {132, "WINDOW_LEAD"},
    {133, "WINDOW_LAG"},
    {134, "WINDOW_NTH_VALUE"},
    {135, "WINDOW_FILL"},
    {140, "FUNCTION"},
    {141, "BOUND_FUNCTION"},
    {150, "CASE_EXPR"},
    {151, "OPERATOR_NULLIF"},
    {152, "OPERATOR_COALESCE"},
    {153, "ARRAY_EXTRACT"},
    {154, "ARRAY_SLICE"},
    {155, "STRUCT_EXTRACT"},
    {156, "ARRAY_CONSTRUCTOR"},
    {157, "ARROW"},
    {158, "OPERATOR_TRY"},
    {175, "SUBQUERY"},
    {200, "STAR"},
    {201, "TABLE_STAR"},
    {202, "PLACEHOLDER"},
    {203, "COLUMN_REF"},
    {204, "FUNCTION_REF"},
    {205, "TABLE_REF"},
    {206, "LAMBDA_REF"},
    {225, "CAST"},
    {227, "BOUND_REF"},
    {228, "BOUND_COLUMN_REF"},
    {229, "BOUND_UNNEST"},
    {230, "COLLATE"},
    {231, "LAMBDA"},
    {232, "POSITIONAL_REFERENCE"},
    {233, "BOUND_LAMBDA_REF"},
    {234, "BOUND_EXPANDED"},
};

const EnumNameEntry EXPRESSION_CLASS_NAMES[] = {
    {0, "INVALID"},
    {1, "AGGREGATE"},
    {2, "CASE"},
    {3, "CAST"},
    {4, "COLUMN_REF"},
    {5, "COMPARISON"},
    {6, "CONJUNCTION"},
    {7, "CONSTANT"},
    {8, "DEFAULT"},
    {9, "FUNCTION"},
    {10, "OPERATOR"},
    {11, "STAR"},
    {13, "SUBQUERY"},
    {14, "WINDOW"},
    {15, "PARAMETER"},
    {16, "COLLATE"},
    {17, "LAMBDA"},
    {18, "POSITIONAL_REFERENCE"},
    {19, "BETWEEN"},
    {20, "LAMBDA_REF"},
    {25, "BOUND_AGGREGATE"},
    {26, "BOUND_CASE"},
    {27, "BOUND_CAST"},
    {28, "BOUND_COLUMN_REF"},
    {29, "BOUND_COMPARISON"},
    {30, "BOUND_CONJUNCTION"},
    {31, "BOUND_CONSTANT"},
    {32, "BOUND_DEFAULT"},
    {33, "BOUND_FUNCTION"},
    {34, "BOUND_OPERATOR"},
    {35, "BOUND_PARAMETER"},
    {36, "BOUND_REF"},
    {37, "BOUND_SUBQUERY"},
    {38, "BOUND_WINDOW"},
    {39, "BOUND_BETWEEN"},
    {40, "BOUND_UNNEST"},
    {41, "BOUND_LAMBDA"},
    {42, "BOUND_LAMBDA_REF"},
    {50, "BOUND_EXPRESSION"},
    {51, "BOUND_EXPANDED"},
};

const EnumNameEntry SUBQUERY_TYPE_NAMES[] = {
    {0, "INVALID"}, {1, "SCALAR"}, {2, "EXISTS"}, {3, "NOT_EXISTS"}, {4, "ANY"},
};

const EnumNameEntry WINDOW_BOUNDARY_NAMES[] = {
    {0, "INVALID"},
    {1, "UNBOUNDED_PRECEDING"},
    {2, "UNBOUNDED_FOLLOWING"},
    {3, "CURRENT_ROW_RANGE"},
    {4, "CURRENT_ROW_ROWS"},
    {5, "EXPR_PRECEDING_ROWS"},
    {6, "EXPR_FOLLOWING_ROWS"},
    {7, "EXPR_PRECEDING_RANGE"},
    {8, "EXPR_FOLLOWING_RANGE"},
    {9, "CURRENT_ROW_GROUPS"},
    {10, "EXPR_PRECEDING_GROUPS"},
    {11, "EXPR_FOLLOWING_GROUPS"},
};

const EnumNameEntry WINDOW_EXCLUDE_MODE_NAMES[] = {
    {0, "NO_OTHER"},
    {1, "CURRENT_ROW"},
    {2, "GROUP"},
    {3, "TIES"},
};

const EnumNameEntry LAMBDA_SYNTAX_TYPE_NAMES[] = {
    {0, "SINGLE_ARROW_STORAGE"},
    {1, "SINGLE_ARROW"},
    {2, "LAMBDA_KEYWORD"},
};

const EnumNameEntry ORDER_TYPE_NAMES[] = {
    {0, "INVALID"}, {1, "ORDER_DEFAULT"}, {1, "DEFAULT"}, {2, "ASCENDING"}, {2, "ASC"}, {3, "DESCENDING"}, {3, "DESC"},
};

const EnumNameEntry ORDER_BY_NULL_TYPE_NAMES[] = {
    {0, "INVALID"},     {1, "ORDER_DEFAULT"}, {1, "DEFAULT"},    {2, "NULLS FIRST"},
    {2, "NULLS_FIRST"}, {3, "NULLS LAST"},    {3, "NULLS_LAST"},
};

const EnumNameEntry RESULT_MODIFIER_TYPE_NAMES[] = {
    {1, "LIMIT_MODIFIER"},
    {2, "ORDER_MODIFIER"},
    {3, "DISTINCT_MODIFIER"},
    {4, "LIMIT_PERCENT_MODIFIER"},
};

const EnumNameEntry QUERY_NODE_TYPE_NAMES[] = {
    {1, "SELECT_NODE"},        {2, "SET_OPERATION_NODE"}, {3, "BOUND_SUBQUERY_NODE"},
    {4, "RECURSIVE_CTE_NODE"}, {5, "CTE_NODE"},
};

const EnumNameEntry SET_OPERATION_TYPE_NAMES[] = {
    {0, "NONE"}, {1, "UNION"}, {2, "EXCEPT"}, {3, "INTERSECT"}, {4, "UNION_BY_NAME"},
};

const EnumNameEntry AGGREGATE_HANDLING_NAMES[] = {
    {0, "STANDARD_HANDLING"},
    {1, "NO_AGGREGATES_ALLOWED"},
    {2, "FORCE_AGGREGATES"},
};

const EnumNameEntry CTE_MATERIALIZE_NAMES[] = {
    {1, "CTE_MATERIALIZE_DEFAULT"},
    {2, "CTE_MATERIALIZE_ALWAYS"},
    {3, "CTE_MATERIALIZE_NEVER"},
};

const EnumNameEntry STATEMENT_TYPE_NAMES[] = {
    {0, "INVALID_STATEMENT"},       {1, "SELECT_STATEMENT"},         {2, "INSERT_STATEMENT"},
    {3, "UPDATE_STATEMENT"},        {4, "CREATE_STATEMENT"},         {5, "DELETE_STATEMENT"},
    {6, "PREPARE_STATEMENT"},       {7, "EXECUTE_STATEMENT"},        {8, "ALTER_STATEMENT"},
    {9, "TRANSACTION_STATEMENT"},   {10, "COPY_STATEMENT"},          {11, "ANALYZE_STATEMENT"},
    {12, "VARIABLE_SET_STATEMENT"}, {13, "CREATE_FUNC_STATEMENT"},   {14, "EXPLAIN_STATEMENT"},
    {15, "DROP_STATEMENT"},         {16, "EXPORT_STATEMENT"},        {17, "PRAGMA_STATEMENT"},
    {18, "VACUUM_STATEMENT"},       {19, "CALL_STATEMENT"},          {20, "SET_STATEMENT"},
    {21, "LOAD_STATEMENT"},         {22, "RELATION_STATEMENT"},      {23, "EXTENSION_STATEMENT"},
    {24, "LOGICAL_PLAN_STATEMENT"}, {25, "ATTACH_STATEMENT"},        {26, "DETACH_STATEMENT"},
    {27, "MULTI_STATEMENT"},        {28, "COPY_DATABASE_STATEMENT"}, {29, "UPDATE_EXTENSIONS_STATEMENT"},
    {30, "MERGE_INTO_STATEMENT"},
};

const EnumNameEntry TABLE_REFERENCE_TYPE_NAMES[] = {
    {0, "INVALID"},
    {1, "BASE_TABLE"},
    {2, "SUBQUERY"},
    {3, "JOIN"},
    {5, "TABLE_FUNCTION"},
    {6, "EXPRESSION_LIST"},
    {7, "CTE"},
    {8, "EMPTY"},
    {9, "PIVOT"},
    {10, "SHOW_REF"},
    {11, "COLUMN_DATA"},
    {12, "DELIM_GET"},
    {13, "BOUND_TABLE_REF"},
};

const EnumNameEntry PARSE_INFO_TYPE_NAMES[] = {
    {0, "ALTER_INFO"},
    {1, "ATTACH_INFO"},
    {2, "COPY_INFO"},
    {3, "CREATE_INFO"},
    {4, "CREATE_SECRET_INFO"},
    {5, "DETACH_INFO"},
    {6, "DROP_INFO"},
    {7, "BOUND_EXPORT_DATA"},
    {8, "LOAD_INFO"},
    {9, "PRAGMA_INFO"},
    {10, "SHOW_SELECT_INFO"},
    {11, "TRANSACTION_INFO"},
    {12, "VACUUM_INFO"},
    {13, "COMMENT_ON_INFO"},
    {14, "COMMENT_ON_COLUMN_INFO"},
    {15, "COPY_DATABASE_INFO"},
    {16, "UPDATE_EXTENSIONS_INFO"},
};

const EnumNameEntry JOIN_TYPE_NAMES[] = {
    {0, "INVALID"}, {1, "LEFT"}, {2, "RIGHT"},  {3, "INNER"},      {4, "FULL"},        {5, "SEMI"},
    {6, "ANTI"},    {7, "MARK"}, {8, "SINGLE"}, {9, "RIGHT_SEMI"}, {10, "RIGHT_ANTI"},
};

const EnumNameEntry JOIN_REF_TYPE_NAMES[] = {
    {0, "REGULAR"}, {1, "NATURAL"}, {2, "CROSS"}, {3, "POSITIONAL"}, {4, "ASOF"}, {5, "DEPENDENT"},
};

const EnumNameEntry ORDINALITY_TYPE_NAMES[] = {
    {0, "WITHOUT_ORDINALITY"},
    {1, "WITH_ORDINALITY"},
};

const EnumNameEntry SAMPLE_METHOD_NAMES[] = {
    {0, "System"},
    {1, "Bernoulli"},
    {2, "Reservoir"},
    {255, "INVALID"},
};

const EnumNameEntry TABLE_COLUMN_TYPE_NAMES[] = {
    {0, "STANDARD"},
    {1, "GENERATED"},
};

const EnumNameEntry ON_CREATE_CONFLICT_NAMES[] = {
    {0, "ERROR_ON_CONFLICT"},
    {1, "IGNORE_ON_CONFLICT"},
    {2, "REPLACE_ON_CONFLICT"},
    {3, "ALTER_ON_CONFLICT"},
};

const EnumNameEntry CONSTRAINT_TYPE_NAMES[] = {
    {0, "INVALID"}, {1, "NOT_NULL"}, {2, "CHECK"}, {3, "UNIQUE"}, {4, "FOREIGN_KEY"},
};

const EnumNameEntry FOREIGN_KEY_TYPE_NAMES[] = {
    {0, "FK_TYPE_PRIMARY_KEY_TABLE"},
    {1, "FK_TYPE_FOREIGN_KEY_TABLE"},
    {2, "FK_TYPE_SELF_REFERENCE_TABLE"},
};

const EnumNameEntry DEPRECATED_INDEX_TYPE_NAMES[] = {
    {0, "INVALID"},
    {1, "ART"},
    {100, "EXTENSION"},
};

const EnumNameEntry CATALOG_TYPE_NAMES[] = {
    {0, "INVALID"},
    {1, "TABLE_ENTRY"},
    {2, "SCHEMA_ENTRY"},
    {3, "VIEW_ENTRY"},
    {4, "INDEX_ENTRY"},
    {5, "PREPARED_STATEMENT"},
    {6, "SEQUENCE_ENTRY"},
    {7, "COLLATION_ENTRY"},
    {8, "TYPE_ENTRY"},
    {9, "DATABASE_ENTRY"},
    {25, "TABLE_FUNCTION_ENTRY"},
    {26, "SCALAR_FUNCTION_ENTRY"},
    {27, "AGGREGATE_FUNCTION_ENTRY"},
    {28, "PRAGMA_FUNCTION_ENTRY"},
    {29, "COPY_FUNCTION_ENTRY"},
    {30, "MACRO_ENTRY"},
    {31, "TABLE_MACRO_ENTRY"},
    {51, "DELETED_ENTRY"},
    {52, "RENAMED_ENTRY"},
    {71, "SECRET_ENTRY"},
    {72, "SECRET_TYPE_ENTRY"},
    {73, "SECRET_FUNCTION_ENTRY"},
    {100, "DEPENDENCY_ENTRY"},
};

const EnumNameEntry MACRO_TYPE_NAMES[] = {
    {0, "VOID_MACRO"},
    {1, "TABLE_MACRO"},
    {2, "SCALAR_MACRO"},
};

const EnumNameEntry COMPRESSION_TYPE_NAMES[] = {
    {0, "COMPRESSION_AUTO"},       {1, "COMPRESSION_UNCOMPRESSED"}, {2, "COMPRESSION_CONSTANT"},
    {3, "COMPRESSION_RLE"},        {4, "COMPRESSION_DICTIONARY"},   {5, "COMPRESSION_PFOR_DELTA"},
    {6, "COMPRESSION_BITPACKING"}, {7, "COMPRESSION_FSST"},         {8, "COMPRESSION_CHIMP"},
    {9, "COMPRESSION_PATAS"},      {10, "COMPRESSION_ALP"},         {11, "COMPRESSION_ALPRD"},
    {12, "COMPRESSION_ZSTD"},      {13, "COMPRESSION_ROARING"},     {14, "COMPRESSION_EMPTY"},
    {15, "COMPRESSION_DICT_FSST"}, {16, "COMPRESSION_COUNT"},
};

const EnumNameEntry EXTENSION_INSTALL_MODE_NAMES[] = {
    {0, "UNKNOWN"}, {1, "REPOSITORY"}, {2, "CUSTOM_PATH"}, {3, "STATICALLY_LINKED"}, {4, "NOT_INSTALLED"},
};

} // namespace

template <>
const char *EnumUtil::ToChars<ExpressionType>(ExpressionType value) {
	return EnumNameLookup(EXPRESSION_TYPE_NAMES, "ExpressionType", static_cast<uint32_t>(value));
}

template <>
ExpressionType EnumUtil::FromString<ExpressionType>(const char *value) {
	return static_cast<ExpressionType>(EnumValueLookup(EXPRESSION_TYPE_NAMES, "ExpressionType", value));
}

template <>
const char *EnumUtil::ToChars<ExpressionClass>(ExpressionClass value) {
	return EnumNameLookup(EXPRESSION_CLASS_NAMES, "ExpressionClass", static_cast<uint32_t>(value));
}

template <>
ExpressionClass EnumUtil::FromString<ExpressionClass>(const char *value) {
	return static_cast<ExpressionClass>(EnumValueLookup(EXPRESSION_CLASS_NAMES, "ExpressionClass", value));
}

template <>
const char *EnumUtil::ToChars<SubqueryType>(SubqueryType value) {
	return EnumNameLookup(SUBQUERY_TYPE_NAMES, "SubqueryType", static_cast<uint32_t>(value));
}

template <>
SubqueryType EnumUtil::FromString<SubqueryType>(const char *value) {
	return static_cast<SubqueryType>(EnumValueLookup(SUBQUERY_TYPE_NAMES, "SubqueryType", value));
}

template <>
const char *EnumUtil::ToChars<WindowBoundary>(WindowBoundary value) {
	return EnumNameLookup(WINDOW_BOUNDARY_NAMES, "WindowBoundary", static_cast<uint32_t>(value));
}

template <>
WindowBoundary EnumUtil::FromString<WindowBoundary>(const char *value) {
	return static_cast<WindowBoundary>(EnumValueLookup(WINDOW_BOUNDARY_NAMES, "WindowBoundary", value));
}

template <>
const char *EnumUtil::ToChars<WindowExcludeMode>(WindowExcludeMode value) {
	return EnumNameLookup(WINDOW_EXCLUDE_MODE_NAMES, "WindowExcludeMode", static_cast<uint32_t>(value));
}

template <>
WindowExcludeMode EnumUtil::FromString<WindowExcludeMode>(const char *value) {
	return static_cast<WindowExcludeMode>(EnumValueLookup(WINDOW_EXCLUDE_MODE_NAMES, "WindowExcludeMode", value));
}

template <>
const char *EnumUtil::ToChars<LambdaSyntaxType>(LambdaSyntaxType value) {
	return EnumNameLookup(LAMBDA_SYNTAX_TYPE_NAMES, "LambdaSyntaxType", static_cast<uint32_t>(value));
}

template <>
LambdaSyntaxType EnumUtil::FromString<LambdaSyntaxType>(const char *value) {
	return static_cast<LambdaSyntaxType>(EnumValueLookup(LAMBDA_SYNTAX_TYPE_NAMES, "LambdaSyntaxType", value));
}

template <>
const char *EnumUtil::ToChars<OrderType>(OrderType value) {
	return EnumNameLookup(ORDER_TYPE_NAMES, "OrderType", static_cast<uint32_t>(value));
}

template <>
OrderType EnumUtil::FromString<OrderType>(const char *value) {
	return static_cast<OrderType>(EnumValueLookup(ORDER_TYPE_NAMES, "OrderType", value));
}

template <>
const char *EnumUtil::ToChars<OrderByNullType>(OrderByNullType value) {
	return EnumNameLookup(ORDER_BY_NULL_TYPE_NAMES, "OrderByNullType", static_cast<uint32_t>(value));
}

template <>
OrderByNullType EnumUtil::FromString<OrderByNullType>(const char *value) {
	return static_cast<OrderByNullType>(EnumValueLookup(ORDER_BY_NULL_TYPE_NAMES, "OrderByNullType", value));
}

template <>
const char *EnumUtil::ToChars<ResultModifierType>(ResultModifierType value) {
	return EnumNameLookup(RESULT_MODIFIER_TYPE_NAMES, "ResultModifierType", static_cast<uint32_t>(value));
}

template <>
ResultModifierType EnumUtil::FromString<ResultModifierType>(const char *value) {
	return static_cast<ResultModifierType>(EnumValueLookup(RESULT_MODIFIER_TYPE_NAMES, "ResultModifierType", value));
}

template <>
const char *EnumUtil::ToChars<QueryNodeType>(QueryNodeType value) {
	return EnumNameLookup(QUERY_NODE_TYPE_NAMES, "QueryNodeType", static_cast<uint32_t>(value));
}

template <>
QueryNodeType EnumUtil::FromString<QueryNodeType>(const char *value) {
	return static_cast<QueryNodeType>(EnumValueLookup(QUERY_NODE_TYPE_NAMES, "QueryNodeType", value));
}

template <>
const char *EnumUtil::ToChars<SetOperationType>(SetOperationType value) {
	return EnumNameLookup(SET_OPERATION_TYPE_NAMES, "SetOperationType", static_cast<uint32_t>(value));
}

template <>
SetOperationType EnumUtil::FromString<SetOperationType>(const char *value) {
	return static_cast<SetOperationType>(EnumValueLookup(SET_OPERATION_TYPE_NAMES, "SetOperationType", value));
}

template <>
const char *EnumUtil::ToChars<AggregateHandling>(AggregateHandling value) {
	return EnumNameLookup(AGGREGATE_HANDLING_NAMES, "AggregateHandling", static_cast<uint32_t>(value));
}

template <>
AggregateHandling EnumUtil::FromString<AggregateHandling>(const char *value) {
	return static_cast<AggregateHandling>(EnumValueLookup(AGGREGATE_HANDLING_NAMES, "AggregateHandling", value));
}

template <>
const char *EnumUtil::ToChars<CTEMaterialize>(CTEMaterialize value) {
	return EnumNameLookup(CTE_MATERIALIZE_NAMES, "CTEMaterialize", static_cast<uint32_t>(value));
}

template <>
CTEMaterialize EnumUtil::FromString<CTEMaterialize>(const char *value) {
	return static_cast<CTEMaterialize>(EnumValueLookup(CTE_MATERIALIZE_NAMES, "CTEMaterialize", value));
}

template <>
const char *EnumUtil::ToChars<StatementType>(StatementType value) {
	return EnumNameLookup(STATEMENT_TYPE_NAMES, "StatementType", static_cast<uint32_t>(value));
}

template <>
StatementType EnumUtil::FromString<StatementType>(const char *value) {
	return static_cast<StatementType>(EnumValueLookup(STATEMENT_TYPE_NAMES, "StatementType", value));
}

template <>
const char *EnumUtil::ToChars<TableReferenceType>(TableReferenceType value) {
	return EnumNameLookup(TABLE_REFERENCE_TYPE_NAMES, "TableReferenceType", static_cast<uint32_t>(value));
}

template <>
TableReferenceType EnumUtil::FromString<TableReferenceType>(const char *value) {
	return static_cast<TableReferenceType>(EnumValueLookup(TABLE_REFERENCE_TYPE_NAMES, "TableReferenceType", value));
}

template <>
const char *EnumUtil::ToChars<ParseInfoType>(ParseInfoType value) {
	return EnumNameLookup(PARSE_INFO_TYPE_NAMES, "ParseInfoType", static_cast<uint32_t>(value));
}

template <>
ParseInfoType EnumUtil::FromString<ParseInfoType>(const char *value) {
	return static_cast<ParseInfoType>(EnumValueLookup(PARSE_INFO_TYPE_NAMES, "ParseInfoType", value));
}

template <>
const char *EnumUtil::ToChars<JoinType>(JoinType value) {
	return EnumNameLookup(JOIN_TYPE_NAMES, "JoinType", static_cast<uint32_t>(value));
}

template <>
JoinType EnumUtil::FromString<JoinType>(const char *value) {
	return static_cast<JoinType>(EnumValueLookup(JOIN_TYPE_NAMES, "JoinType", value));
}

template <>
const char *EnumUtil::ToChars<JoinRefType>(JoinRefType value) {
	return EnumNameLookup(JOIN_REF_TYPE_NAMES, "JoinRefType", static_cast<uint32_t>(value));
}

template <>
JoinRefType EnumUtil::FromString<JoinRefType>(const char *value) {
	return static_cast<JoinRefType>(EnumValueLookup(JOIN_REF_TYPE_NAMES, "JoinRefType", value));
}

template <>
const char *EnumUtil::ToChars<OrdinalityType>(OrdinalityType value) {
	return EnumNameLookup(ORDINALITY_TYPE_NAMES, "OrdinalityType", static_cast<uint32_t>(value));
}

template <>
OrdinalityType EnumUtil::FromString<OrdinalityType>(const char *value) {
	return static_cast<OrdinalityType>(EnumValueLookup(ORDINALITY_TYPE_NAMES, "OrdinalityType", value));
}

template <>
const char *EnumUtil::ToChars<SampleMethod>(SampleMethod value) {
	return EnumNameLookup(SAMPLE_METHOD_NAMES, "SampleMethod", static_cast<uint32_t>(value));
}

template <>
SampleMethod EnumUtil::FromString<SampleMethod>(const char *value) {
	return static_cast<SampleMethod>(EnumValueLookup(SAMPLE_METHOD_NAMES, "SampleMethod", value));
}

template <>
const char *EnumUtil::ToChars<TableColumnType>(TableColumnType value) {
	return EnumNameLookup(TABLE_COLUMN_TYPE_NAMES, "TableColumnType", static_cast<uint32_t>(value));
}

template <>
TableColumnType EnumUtil::FromString<TableColumnType>(const char *value) {
	return static_cast<TableColumnType>(EnumValueLookup(TABLE_COLUMN_TYPE_NAMES, "TableColumnType", value));
}

template <>
const char *EnumUtil::ToChars<OnCreateConflict>(OnCreateConflict value) {
	return EnumNameLookup(ON_CREATE_CONFLICT_NAMES, "OnCreateConflict", static_cast<uint32_t>(value));
}

template <>
OnCreateConflict EnumUtil::FromString<OnCreateConflict>(const char *value) {
	return static_cast<OnCreateConflict>(EnumValueLookup(ON_CREATE_CONFLICT_NAMES, "OnCreateConflict", value));
}

template <>
const char *EnumUtil::ToChars<ConstraintType>(ConstraintType value) {
	return EnumNameLookup(CONSTRAINT_TYPE_NAMES, "ConstraintType", static_cast<uint32_t>(value));
}

template <>
ConstraintType EnumUtil::FromString<ConstraintType>(const char *value) {
	return static_cast<ConstraintType>(EnumValueLookup(CONSTRAINT_TYPE_NAMES, "ConstraintType", value));
}

template <>
const char *EnumUtil::ToChars<ForeignKeyType>(ForeignKeyType value) {
	return EnumNameLookup(FOREIGN_KEY_TYPE_NAMES, "ForeignKeyType", static_cast<uint32_t>(value));
}

template <>
ForeignKeyType EnumUtil::FromString<ForeignKeyType>(const char *value) {
	return static_cast<ForeignKeyType>(EnumValueLookup(FOREIGN_KEY_TYPE_NAMES, "ForeignKeyType", value));
}

template <>
const char *EnumUtil::ToChars<DeprecatedIndexType>(DeprecatedIndexType value) {
	return EnumNameLookup(DEPRECATED_INDEX_TYPE_NAMES, "DeprecatedIndexType", static_cast<uint32_t>(value));
}

template <>
DeprecatedIndexType EnumUtil::FromString<DeprecatedIndexType>(const char *value) {
	return static_cast<DeprecatedIndexType>(EnumValueLookup(DEPRECATED_INDEX_TYPE_NAMES, "DeprecatedIndexType", value));
}

template <>
const char *EnumUtil::ToChars<CatalogType>(CatalogType value) {
	return EnumNameLookup(CATALOG_TYPE_NAMES, "CatalogType", static_cast<uint32_t>(value));
}

template <>
CatalogType EnumUtil::FromString<CatalogType>(const char *value) {
	return static_cast<CatalogType>(EnumValueLookup(CATALOG_TYPE_NAMES, "CatalogType", value));
}

template <>
const char *EnumUtil::ToChars<MacroType>(MacroType value) {
	return EnumNameLookup(MACRO_TYPE_NAMES, "MacroType", static_cast<uint32_t>(value));
}

template <>
MacroType EnumUtil::FromString<MacroType>(const char *value) {
	return static_cast<MacroType>(EnumValueLookup(MACRO_TYPE_NAMES, "MacroType", value));
}

template <>
const char *EnumUtil::ToChars<CompressionType>(CompressionType value) {
	return EnumNameLookup(COMPRESSION_TYPE_NAMES, "CompressionType", static_cast<uint32_t>(value));
}

template <>
CompressionType EnumUtil::FromString<CompressionType>(const char *value) {
	return static_cast<CompressionType>(EnumValueLookup(COMPRESSION_TYPE_NAMES, "CompressionType", value));
}

template <>
const char *EnumUtil::ToChars<ExtensionInstallMode>(ExtensionInstallMode value) {
	return EnumNameLookup(EXTENSION_INSTALL_MODE_NAMES, "ExtensionInstallMode", static_cast<uint32_t>(value));
}

template <>
ExtensionInstallMode EnumUtil::FromString<ExtensionInstallMode>(const char *value) {
	return static_cast<ExtensionInstallMode>(
	    EnumValueLookup(EXTENSION_INSTALL_MODE_NAMES, "ExtensionInstallMode", value));
}

} // namespace vellum
