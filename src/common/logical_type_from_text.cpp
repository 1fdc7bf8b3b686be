#include "vellum/common/logical_type_from_text.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/type_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/parser/parser.hpp"

namespace vellum {

namespace {

// The names offered when a type text does not parse.
const char *const TYPE_NAME_EXAMPLES[] = {"BIGINT",
                                          "INT8",
                                          "LONG",
                                          "BIT",
                                          "BITSTRING",
                                          "BLOB",
                                          "BYTEA",
                                          "BINARY,",
                                          "VARBINARY",
                                          "BOOLEAN",
                                          "BOOL",
                                          "LOGICAL",
                                          "DATE",
                                          "DECIMAL(prec, scale)",
                                          "DOUBLE",
                                          "FLOAT8",
                                          "FLOAT",
                                          "FLOAT4",
                                          "REAL",
                                          "HUGEINT",
                                          "INTEGER",
                                          "INT4",
                                          "INT",
                                          "SIGNED",
                                          "INTERVAL",
                                          "SMALLINT",
                                          "INT2",
                                          "SHORT",
                                          "TIME",
                                          "TIMESTAMPTZ",
                                          "TIMESTAMP",
                                          "DATETIME",
                                          "TINYINT",
                                          "INT1",
                                          "UBIGINT",
                                          "UHUGEINT",
                                          "UINTEGER",
                                          "USMALLINT",
                                          "UTINYINT",
                                          "UUID",
                                          "VARCHAR",
                                          "CHAR",
                                          "BPCHAR",
                                          "TEXT",
                                          "STRING",
                                          "MAP(INTEGER, VARCHAR)",
                                          "UNION(num INTEGER, text VARCHAR)"};

[[noreturn]] void ThrowUnknownTypeText(const std::string &text) {
	vector<std::string> examples;
	for (auto example : TYPE_NAME_EXAMPLES) {
		examples.emplace_back(example);
	}
	std::string message = "Value \"" + text + "\" can not be converted to a Vellum Type.\n";
	message += "Possible examples as suggestions: \n";
	for (auto &suggestion : StringUtil::TopNJaroWinkler(examples, text, 5, 0.5)) {
		message += "* " + suggestion + "\n";
	}
	// the one-argument form takes the text as it is, without formatting
	throw InvalidInputException(message);
}

} // namespace

LogicalType TransformStringToLogicalType(const std::string &text) {
	if (StringUtil::Lower(text) == "null") {
		return LogicalType::SQLNULL;
	}
	ParserOptions options;
	options.preserve_identifier_case = true;
	options.integer_division = false;
	options.max_expression_depth = 1000;
	ColumnList columns;
	try {
		columns = Parser::ParseColumnList("dummy " + text, options);
	} catch (std::runtime_error &) {
		ThrowUnknownTypeText(text);
	}
	return columns.GetColumn(LogicalIndex(0)).Type();
}

LogicalType TransformStringToLogicalType(const std::string &text, ClientContext &context) {
	return GetUserTypeRecursive(TransformStringToLogicalType(text), context);
}

LogicalType GetUserTypeRecursive(const LogicalType &type, ClientContext &context) {
	switch (type.id()) {
	case LogicalTypeId::USER: {
		auto &name = UserType::GetTypeName(type);
		if (name.empty()) {
			return type;
		}
		auto &entry = Catalog::GetEntry(context, CatalogType::TYPE_ENTRY, std::string(), std::string(), name);
		if (entry.type != CatalogType::TYPE_ENTRY) {
			throw CatalogException("%s is not an %s", name, "type");
		}
		return entry.Cast<TypeCatalogEntry>().user_type;
	}
	case LogicalTypeId::STRUCT: {
		child_list_t<LogicalType> children;
		for (auto &child : StructType::GetChildTypes(type)) {
			children.emplace_back(child.first, GetUserTypeRecursive(child.second, context));
		}
		return LogicalType::STRUCT(std::move(children));
	}
	case LogicalTypeId::LIST:
		return LogicalType::LIST(GetUserTypeRecursive(ListType::GetChildType(type), context));
	case LogicalTypeId::ARRAY:
		return LogicalType::ARRAY(GetUserTypeRecursive(ArrayType::GetChildType(type), context),
		                          ArrayType::GetSize(type));
	case LogicalTypeId::MAP:
		return LogicalType::MAP(GetUserTypeRecursive(MapType::KeyType(type), context),
		                        GetUserTypeRecursive(MapType::ValueType(type), context));
	default:
		return type;
	}
}

} // namespace vellum
