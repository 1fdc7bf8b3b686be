// COPY of every direction: the written options become values, the format is settled (from FORMAT
// or from the file name), the copy function is found and its declared options are checked, then
// COPY TO or COPY FROM binding takes over.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/copy_function_catalog_entry.hpp"
#include "vellum/common/enums/compression_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/function/copy_function.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/copy_statement.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression_binder/table_function_binder.hpp"

namespace vellum {

namespace {

//! File suffixes of formats whose copy functions come from extensions.
const struct {
	const char *suffix;
	const char *extension;
} EXTENSION_FILE_POSTFIXES[] = {{".parquet", "parquet"}, {".json", "json"},  {".jsonl", "json"},
                                {".ndjson", "json"},     {".shp", "spatial"}, {".gpkg", "spatial"},
                                {".fgb", "spatial"},     {".xlsx", "excel"},  {".avro", "avro"}};

bool IsBareStar(const ParsedExpression &expr) {
	if (!StarExpression::IsStar(expr)) {
		return false;
	}
	auto &star = expr.Cast<StarExpression>();
	return star.relation_name.empty() && star.exclude_list.empty() && star.replace_list.empty() &&
	       star.rename_list.empty() && !star.expr;
}

//! The values of one option: none without an argument, "*" for a bare star, the children of an
//! unnamed row, else the one constant the expression evaluates to.
vector<Value> BindCopyOption(ClientContext &context, TableFunctionBinder &option_binder, const std::string &name,
                             unique_ptr<ParsedExpression> &expr) {
	if (!expr) {
		return vector<Value>();
	}
	if (IsBareStar(*expr)) {
		return vector<Value> {Value("*")};
	}
	auto bound = option_binder.Bind(expr);
	if (bound->HasParameter()) {
		throw ParameterNotResolvedException();
	}
	auto value = ExpressionExecutor::EvaluateScalar(context, *bound);
	if (value.IsNull()) {
		throw BinderException("NULL is not supported as a valid option for COPY option \"" + name + "\"");
	}
	if (value.type().id() == LogicalTypeId::STRUCT && StructType::IsUnnamed(value.type())) {
		return StructValue::GetChildren(value);
	}
	return vector<Value> {value};
}

//! The format a file name implies: its last extension, after a compression suffix.
std::string ExtractFormat(const std::string &path) {
	auto lowered = StringUtil::Lower(path);
	auto gzip = CompressionExtensionFromType(FileCompressionType::GZIP);
	auto zstd = CompressionExtensionFromType(FileCompressionType::ZSTD);
	if (StringUtil::EndsWith(lowered, gzip)) {
		lowered = lowered.substr(0, lowered.size() - gzip.size());
	} else if (StringUtil::EndsWith(lowered, zstd)) {
		lowered = lowered.substr(0, lowered.size() - zstd.size());
	}
	auto dot = lowered.rfind('.');
	if (dot == std::string::npos || dot + 1 == lowered.size()) {
		return std::string();
	}
	return lowered.substr(dot + 1);
}

//! CatalogException when the guessed format is that of an extension that is not loaded.
void IsFormatExtensionKnown(const std::string &format) {
	for (auto &entry : EXTENSION_FILE_POSTFIXES) {
		if (format == entry.suffix + 1) {
			throw CatalogException(
			    "Copy Function with name \"%s\" is not in the catalog, but it exists in the %s extension.", format,
			    entry.extension);
		}
	}
}

optional_ptr<CopyFunctionCatalogEntry> LookupCopyFunction(ClientContext &context, const std::string &name,
                                                          OnEntryNotFound if_not_found) {
	auto &system_catalog = Catalog::GetSystemCatalog(context);
	return system_catalog.GetEntry<CopyFunctionCatalogEntry>(context, "main", name, if_not_found);
}

//! Whether the value may be converted to the declared type of its option.
bool CopyOptionCastAllowed(ClientContext &context, const LogicalType &source, const LogicalType &target) {
	if (CastFunctionSet::ImplicitCastCost(context, source, target) >= 0) {
		return true;
	}
	if (source.IsNumeric() && target.IsNumeric()) {
		return true;
	}
	if (target.id() == LogicalTypeId::BOOLEAN && source.IsIntegral()) {
		return true;
	}
	return source.id() == LogicalTypeId::VARCHAR;
}

void ValidateCopyOptions(ClientContext &context, const case_insensitive_map_t<CopyOption> &declared,
                         case_insensitive_map_t<vector<Value>> &options, const std::string &format, bool is_from) {
	for (auto &option : options) {
		auto &name = option.first;
		auto &values = option.second;
		auto entry = declared.find(name);
		if (entry == declared.end()) {
			vector<std::string> names;
			for (auto &declared_option : declared) {
				names.push_back(declared_option.first);
			}
			auto candidates = StringUtil::TopNJaroWinkler(names, name, 5, 0.5);
			throw NotImplementedException("Unrecognized option \"%s\" for %s\n%s", name, format,
			                              StringUtil::CandidatesMessage(candidates, "Candidate options"));
		}
		auto &copy_option = entry->second;
		auto statement_mode = is_from ? CopyOptionMode::READ_ONLY : CopyOptionMode::WRITE_ONLY;
		if (copy_option.mode != CopyOptionMode::READ_WRITE && copy_option.mode != statement_mode) {
			throw InvalidInputException("Option \"%s\" is not supported for %s - only for %s", name,
			                            is_from ? "reading" : "writing", is_from ? "writing" : "reading");
		}
		auto &type = copy_option.type;
		if (type.id() == LogicalTypeId::ANY) {
			continue;
		}
		if (values.empty()) {
			// a flag written without argument
			if (type.id() == LogicalTypeId::BOOLEAN) {
				continue;
			}
			throw InvalidInputException("Copy option \"%s\" requires an argument of type %s", name, type.ToString());
		}
		if (values.size() > 1) {
			throw InvalidInputException("Copy option \"%s\" did not expect a list as argument", name);
		}
		auto &value = values[0];
		if (value.type() == type) {
			continue;
		}
		Value cast_value;
		std::string error;
		if (!CopyOptionCastAllowed(context, value.type(), type) ||
		    !value.TryCastAs(context, type, cast_value, &error, false)) {
			throw InvalidInputException("Copy option \"%s\" expected an argument of type %s - the argument \"%s\" of "
			                            "type %s could not be cast as this type",
			                            name, type.ToString(), value.ToString(), value.type().ToString());
		}
		value = std::move(cast_value);
	}
}

} // namespace

void Binder::BindCopyOptions(CopyInfo &info) {
	TableFunctionBinder option_binder(*this, context, "Copy", "Copy options");
	if (info.file_path_expression) {
		auto values = BindCopyOption(context, option_binder, "filename", info.file_path_expression);
		if (values.size() != 1 || values[0].type().id() != LogicalTypeId::VARCHAR) {
			throw InternalException("Unsupported parameter type for filename: expected e.g. TARGET 'file.parquet'");
		}
		if (!info.file_path.empty()) {
			throw InternalException("Both a file path and a file path expression were provided for COPY - only one "
			                        "of the two can be provided");
		}
		info.file_path = values[0].ToString();
		info.file_path_expression.reset();
	}
	for (auto &option : info.parsed_options) {
		auto values = BindCopyOption(context, option_binder, option.first, option.second);
		if (StringUtil::CIEquals(option.first, "format")) {
			if (values.size() != 1 || values[0].type().id() != LogicalTypeId::VARCHAR) {
				throw ParserException("Unsupported parameter type for FORMAT: expected e.g. FORMAT 'csv', 'parquet'");
			}
			info.format = StringUtil::Lower(values[0].ToString());
			info.is_format_auto_detected = false;
			continue;
		}
		info.options[option.first] = std::move(values);
	}
	if (info.is_format_auto_detected && info.format.empty()) {
		info.format = ExtractFormat(info.file_path);
	}
	info.parsed_options.clear();
}

case_insensitive_map_t<CopyOption> Binder::GetFullCopyOptionsList(const CopyFunction &function, CopyOptionMode mode) {
	case_insensitive_map_t<CopyOption> result;
	CopyOptionsInput input(result);
	function.copy_options(context, input);
	if (mode != CopyOptionMode::READ_WRITE) {
		for (auto entry = result.begin(); entry != result.end();) {
			if (entry->second.mode != mode && entry->second.mode != CopyOptionMode::READ_WRITE) {
				entry = result.erase(entry);
			} else {
				entry++;
			}
		}
	}
	if (mode == CopyOptionMode::READ_ONLY) {
		return result;
	}
	// the options every COPY TO understands, whatever the format
	static const std::pair<const char *, LogicalTypeId> GENERIC_OPTIONS[] = {
	    {"use_tmp_file", LogicalTypeId::BOOLEAN},      {"overwrite_or_ignore", LogicalTypeId::BOOLEAN},
	    {"overwrite", LogicalTypeId::BOOLEAN},         {"append", LogicalTypeId::BOOLEAN},
	    {"filename_pattern", LogicalTypeId::VARCHAR},  {"file_extension", LogicalTypeId::VARCHAR},
	    {"per_thread_output", LogicalTypeId::BOOLEAN}, {"file_size_bytes", LogicalTypeId::ANY},
	    {"partition_by", LogicalTypeId::ANY},          {"return_files", LogicalTypeId::BOOLEAN},
	    {"preserve_order", LogicalTypeId::BOOLEAN},    {"return_stats", LogicalTypeId::BOOLEAN},
	    {"write_partition_columns", LogicalTypeId::BOOLEAN}, {"write_empty_file", LogicalTypeId::BOOLEAN},
	    {"hive_file_pattern", LogicalTypeId::BOOLEAN}};
	for (auto &option : GENERIC_OPTIONS) {
		result[option.first] = CopyOption(LogicalType(option.second), CopyOptionMode::WRITE_ONLY);
	}
	return result;
}

BoundStatement Binder::Bind(CopyStatement &stmt, CopyToType copy_to_type) {
	auto &info = *stmt.info;
	BindCopyOptions(info);
	if (!info.is_from && !info.select_statement) {
		// COPY t [(columns)] TO ... writes SELECT columns FROM t
		auto node = make_uniq<SelectNode>();
		if (info.select_list.empty()) {
			node->select_list.push_back(make_uniq<StarExpression>());
		} else {
			for (auto &name : info.select_list) {
				node->select_list.push_back(make_uniq<ColumnRefExpression>(name));
			}
		}
		auto table = make_uniq<BaseTableRef>();
		table->catalog_name = info.catalog;
		table->schema_name = info.schema;
		table->table_name = info.table;
		node->from_table = std::move(table);
		info.select_statement = std::move(node);
	}

	auto entry = LookupCopyFunction(context, info.format,
	                                info.is_format_auto_detected ? OnEntryNotFound::RETURN_NULL
	                                                             : OnEntryNotFound::THROW_EXCEPTION);
	if (!entry) {
		// a format guessed from the file name falls back to CSV, unless an extension owns it
		IsFormatExtensionKnown(info.format);
		entry = LookupCopyFunction(context, "csv", OnEntryNotFound::THROW_EXCEPTION);
	}
	auto &function = entry->function;
	if (function.copy_options) {
		auto declared = GetFullCopyOptionsList(function, CopyOptionMode::READ_WRITE);
		ValidateCopyOptions(context, declared, info.options, info.format, info.is_from);
	}

	auto &properties = GetStatementProperties();
	properties.allow_stream_result = false;
	properties.return_type = StatementReturnType::CHANGED_ROWS;
	if (info.is_from) {
		return BindCopyFrom(stmt, function);
	}
	return BindCopyTo(stmt, function, copy_to_type);
}

// Least forms: binding the write to files (partitioning, file naming, rotation) and the read into
// a table through the format's reader arrive with their own parts; until then COPY binds up to
// the checked options and stops here.

BoundStatement Binder::BindCopyTo(CopyStatement &stmt, const CopyFunction &function, CopyToType copy_to_type) {
	throw NotImplementedException("Binding COPY ... TO is not implemented yet");
}

BoundStatement Binder::BindCopyFrom(CopyStatement &stmt, const CopyFunction &function) {
	throw NotImplementedException("Binding COPY ... FROM is not implemented yet");
}

} // namespace vellum
