// Column references: deciding what a dotted name denotes in the binder's scope (a FROM column, a
// merged USING column, a lambda or macro parameter, a struct field path, a whole-row struct, a
// SQL value function) and binding it.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/lambdaref_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/expression/positional_reference_expression.hpp"
#include "vellum/catalog/standard_entry.hpp"
#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

namespace {

//! The lambda parameter the name refers to, innermost lambda first; null when none.
unique_ptr<ParsedExpression> FindLambdaParameter(optional_ptr<vector<DummyBinding>> lambda_params,
                                                 const std::string &column_name) {
	if (!lambda_params) {
		return nullptr;
	}
	for (idx_t i = lambda_params->size(); i > 0; i--) {
		if ((*lambda_params)[i - 1].HasMatchingBinding(column_name)) {
			return make_uniq<LambdaRefExpression>(i - 1, column_name);
		}
	}
	return nullptr;
}

//! Catalog and schema names under which a binding can be written: those of its catalog entry,
//! else the parts of its alias.
void GetBindingNames(Binding &binding, std::string &catalog_name, std::string &schema_name) {
	auto entry = binding.GetStandardEntry();
	if (entry) {
		catalog_name = entry->ParentCatalog().GetName();
		schema_name = entry->ParentSchema().name;
	} else {
		catalog_name = binding.alias.GetCatalog();
		schema_name = binding.alias.GetSchema();
	}
}

} // namespace

unique_ptr<ParsedExpression> ExpressionBinder::QualifyColumnName(const std::string &column_name, ErrorData &error) {
	auto using_binding = binder.bind_context.GetUsingBinding(column_name);
	if (using_binding) {
		if (using_binding->primary_alias.IsSet()) {
			return binder.bind_context.CreateColumnReference(using_binding->primary_alias, column_name);
		}
		// no side stands for the merged column (FULL join): the first non-NULL side does
		auto coalesce = make_uniq<OperatorExpression>(ExpressionType::OPERATOR_COALESCE);
		for (auto &member : using_binding->member_aliases) {
			coalesce->children.push_back(make_uniq<ColumnRefExpression>(column_name, member));
		}
		return std::move(coalesce);
	}
	auto lambda_ref = FindLambdaParameter(lambda_params, column_name);
	if (lambda_ref) {
		return lambda_ref;
	}
	auto table_binding = binder.bind_context.GetMatchingBinding(column_name);
	if (binder.macro_binding && binder.macro_binding->HasMatchingBinding(column_name)) {
		if (table_binding) {
			throw BinderException("Conflicting column names for column " + column_name + "!");
		}
		return binder.bind_context.CreateColumnReference(binder.macro_binding->alias, column_name);
	}
	if (table_binding) {
		return binder.bind_context.CreateColumnReference(table_binding->alias, column_name);
	}
	error = ErrorData(BinderException::ColumnNotFound(column_name, binder.bind_context.GetSimilarBindings(column_name),
	                                                  optional_idx()));
	return nullptr;
}

unique_ptr<ParsedExpression> ExpressionBinder::CreateStructExtract(unique_ptr<ParsedExpression> base,
                                                                   const std::string &field_name) {
	auto field = make_uniq<ConstantExpression>(Value(field_name));
	return make_uniq<OperatorExpression>(ExpressionType::STRUCT_EXTRACT, std::move(base), std::move(field));
}

unique_ptr<ParsedExpression> ExpressionBinder::CreateStructPack(ColumnRefExpression &colref) {
	auto &names = colref.column_names;
	if (names.size() > 3) {
		return nullptr;
	}
	ErrorData error;
	optional_ptr<Binding> binding;
	switch (names.size()) {
	case 1:
		binding = binder.bind_context.GetBinding(BindingAlias(names[0]), error);
		break;
	case 2:
		binding = binder.bind_context.GetBinding(BindingAlias(names[0], names[1]), error);
		if (!binding) {
			binding = binder.bind_context.GetBinding(BindingAlias(names[0], std::string(), names[1]), error);
		}
		break;
	case 3:
		binding = binder.bind_context.GetBinding(BindingAlias(names[0], names[1], names[2]), error);
		break;
	default:
		throw InternalException("Expected 1, 2 or 3 column names for CreateStructPack");
	}
	if (!binding) {
		return nullptr;
	}
	vector<unique_ptr<ParsedExpression>> children;
	for (auto &column_name : binding->names) {
		auto child =
		    binder.bind_context.CreateColumnReference(binding->alias, column_name, ColumnBindType::NO_GENERATED_EXPANSION);
		// struct_pack names its members after the arguments' aliases
		child->alias = column_name;
		children.push_back(std::move(child));
	}
	return make_uniq<FunctionExpression>("struct_pack", std::move(children));
}

unique_ptr<ParsedExpression> ExpressionBinder::QualifyColumnNameWithManyDotsInternal(ColumnRefExpression &colref,
                                                                                    ErrorData &error,
                                                                                    idx_t &field_path_start) {
	auto &parts = colref.column_names;
	const auto part_count = parts.size();
	ErrorData catalog_schema_table_error, catalog_table_error, schema_table_error, table_column_error, column_error;
	if (part_count >= 4) {
		auto binding = binder.GetMatchingBinding(parts[0], parts[1], parts[2], parts[3], catalog_schema_table_error);
		if (binding) {
			field_path_start = 4;
			return binder.bind_context.CreateColumnReference(binding->alias, parts[3]);
		}
	}
	auto binding = binder.GetMatchingBinding(parts[0], std::string(), parts[1], parts[2], catalog_table_error);
	if (binding) {
		field_path_start = 3;
		return binder.bind_context.CreateColumnReference(binding->alias, parts[2]);
	}
	binding = binder.GetMatchingBinding(parts[0], parts[1], parts[2], schema_table_error);
	if (binding) {
		field_path_start = 3;
		return binder.bind_context.CreateColumnReference(binding->alias, parts[2]);
	}
	binding = binder.GetMatchingBinding(parts[0], parts[1], table_column_error);
	if (binding) {
		field_path_start = 2;
		return binder.bind_context.CreateColumnReference(binding->alias, parts[1]);
	}
	auto column = QualifyColumnName(parts[0], column_error);
	if (column) {
		field_path_start = 1;
		return column;
	}
	if (part_count == 3) {
		auto struct_pack = CreateStructPack(colref);
		if (struct_pack) {
			field_path_start = part_count;
			return struct_pack;
		}
	}

	// Nothing fits: report the reading the bindings make most plausible, judged by which part
	// names a catalog, a schema or a table of some binding (exact match, later ones win).
	optional_idx catalog_position, schema_position, table_position;
	for (auto &binding_ptr : binder.bind_context.GetBindingsList()) {
		std::string catalog_name, schema_name;
		GetBindingNames(*binding_ptr, catalog_name, schema_name);
		auto &alias_name = binding_ptr->GetAlias();
		for (idx_t i = 0; i < 3 && i < part_count; i++) {
			if (parts[i] == catalog_name) {
				catalog_position = i + 1;
			}
			if (parts[i] == schema_name) {
				schema_position = i + 1;
			}
			if (parts[i] == alias_name) {
				table_position = i + 1;
			}
		}
	}
	const bool many_parts = part_count >= 4;
	ErrorData *reported = &table_column_error;
	if (table_position.IsValid()) {
		switch (table_position.GetIndex()) {
		case 1:
			reported = &table_column_error;
			break;
		case 2:
			reported = catalog_position.IsValid() ? &catalog_table_error : &schema_table_error;
			break;
		default:
			reported = many_parts ? &catalog_schema_table_error : &table_column_error;
			break;
		}
	} else if (catalog_position.IsValid()) {
		if (!schema_position.IsValid() || !many_parts) {
			reported = &catalog_table_error;
		} else {
			reported = &catalog_schema_table_error;
		}
	} else if (schema_position.IsValid() && schema_position.GetIndex() == 1) {
		reported = &schema_table_error;
	} else if (schema_position.IsValid() && schema_position.GetIndex() == 2) {
		reported = many_parts ? &catalog_schema_table_error : &table_column_error;
	}
	error = std::move(*reported);
	return nullptr;
}

unique_ptr<ParsedExpression> ExpressionBinder::QualifyColumnNameWithManyDots(ColumnRefExpression &colref,
                                                                            ErrorData &error) {
	idx_t field_path_start = colref.column_names.size();
	auto result = QualifyColumnNameWithManyDotsInternal(colref, error, field_path_start);
	if (!result) {
		return nullptr;
	}
	for (idx_t i = field_path_start; i < colref.column_names.size(); i++) {
		result = CreateStructExtract(std::move(result), colref.column_names[i]);
	}
	return result;
}

unique_ptr<ParsedExpression> ExpressionBinder::QualifyColumnName(ColumnRefExpression &colref, ErrorData &error) {
	if (!colref.IsQualified()) {
		auto lambda_ref = FindLambdaParameter(lambda_params, colref.GetColumnName());
		if (lambda_ref) {
			return lambda_ref;
		}
	}
	auto &parts = colref.column_names;
	switch (parts.size()) {
	case 1: {
		auto result = QualifyColumnName(parts[0], error);
		if (result) {
			return result;
		}
		// a bare table name is the whole row as a struct
		auto struct_pack = CreateStructPack(colref);
		if (struct_pack) {
			error = ErrorData();
			return struct_pack;
		}
		return nullptr;
	}
	case 2: {
		auto binding = binder.GetMatchingBinding(parts[0], parts[1], error);
		if (binding) {
			return binder.bind_context.CreateColumnReference(binding->alias, parts[1]);
		}
		ErrorData column_error;
		auto column = QualifyColumnName(parts[0], column_error);
		if (column) {
			error = ErrorData();
			return CreateStructExtract(std::move(column), parts[1]);
		}
		auto struct_pack = CreateStructPack(colref);
		if (struct_pack) {
			error = ErrorData();
			return struct_pack;
		}
		return nullptr;
	}
	default:
		return QualifyColumnNameWithManyDots(colref, error);
	}
}

BindResult ExpressionBinder::BindExpression(ColumnRefExpression &col_ref, idx_t depth, bool root_expression) {
	auto mode = binder.GetBindingMode();
	if (mode == BindingMode::EXTRACT_NAMES || mode == BindingMode::EXTRACT_QUALIFIED_NAMES) {
		// only names are collected: what the column is does not matter
		return BindResult(make_uniq<BoundConstantExpression>(Value(LogicalType::SQLNULL)));
	}
	ErrorData error;
	auto expr = QualifyColumnName(col_ref, error);
	if (!expr) {
		if (!col_ref.IsQualified()) {
			BindResult alias_result;
			if (TryBindAlias(col_ref, root_expression, alias_result)) {
				return alias_result;
			}
			if (!QualifyColumnAlias(col_ref)) {
				auto value_function = GetSQLValueFunction(col_ref.GetColumnName());
				if (value_function) {
					value_function->query_location = col_ref.query_location;
					return BindExpression(value_function, depth, false);
				}
			}
		}
		error.AddQueryLocation(col_ref);
		return BindResult(std::move(error));
	}
	expr->query_location = col_ref.query_location;

	if (expr->type != ExpressionType::COLUMN_REF) {
		auto alias = expr->alias;
		auto result = BindExpression(expr, depth, false);
		if (result.expression) {
			result.expression->alias = alias;
		}
		return result;
	}

	auto &qualified = expr->Cast<ColumnRefExpression>();
	BindResult result;
	auto &table_name = qualified.GetTableName();
	if (binder.macro_binding && table_name == binder.macro_binding->GetAlias()) {
		result = binder.macro_binding->Bind(qualified, depth);
	} else {
		result = binder.bind_context.BindColumn(qualified, depth);
	}
	if (result.HasError()) {
		result.error.AddQueryLocation(col_ref);
		return result;
	}
	BoundColumnReferenceInfo info;
	info.name = qualified.GetColumnName();
	info.query_location = col_ref.query_location;
	bound_columns.push_back(std::move(info));
	return result;
}

BindResult ExpressionBinder::BindQualifiedColumnName(ColumnRefExpression &colref, const std::string &table_name) {
	idx_t struct_start = 0;
	if (colref.column_names[0] == table_name) {
		struct_start++;
	}
	auto result = unique_ptr<ParsedExpression>(make_uniq<ColumnRefExpression>(colref.column_names.back()));
	// a path that goes on after the column is a field access into that column
	if (colref.column_names.size() > struct_start + 1) {
		result = make_uniq<ColumnRefExpression>(colref.column_names[struct_start]);
		for (idx_t i = struct_start + 1; i < colref.column_names.size(); i++) {
			result = CreateStructExtract(std::move(result), colref.column_names[i]);
		}
	}
	result->query_location = colref.query_location;
	return BindExpression(result, 0, false);
}

BindResult ExpressionBinder::BindPositionalReference(unique_ptr<ParsedExpression> &expr, idx_t depth,
                                                     bool root_expression) {
	auto &ref = expr->Cast<PositionalReferenceExpression>();
	if (depth != 0) {
		throw InternalException("Positional reference expression could not be bound");
	}
	auto column = binder.bind_context.PositionToColumn(ref);
	column->alias = ref.alias;
	column->query_location = ref.query_location;
	unique_ptr<ParsedExpression> column_ref = std::move(column);
	return BindExpression(column_ref, depth, root_expression);
}

std::string ExpressionBinder::GetSQLValueFunctionName(const std::string &column_name) {
	auto lower_name = StringUtil::Lower(column_name);
	static const std::pair<const char *, const char *> VALUE_FUNCTIONS[] = {
	    {"current_catalog", "current_catalog"},
	    {"current_date", "current_date"},
	    {"current_schema", "current_schema"},
	    {"current_role", "current_role"},
	    {"current_time", "get_current_time"},
	    {"current_timestamp", "get_current_timestamp"},
	    {"current_user", "current_user"},
	    {"localtime", "current_localtime"},
	    {"localtimestamp", "current_localtimestamp"},
	    {"session_user", "session_user"},
	    {"user", "user"},
	};
	for (auto &entry : VALUE_FUNCTIONS) {
		if (lower_name == entry.first) {
			return entry.second;
		}
	}
	return std::string();
}

unique_ptr<ParsedExpression> ExpressionBinder::GetSQLValueFunction(const std::string &column_name) {
	auto function_name = GetSQLValueFunctionName(column_name);
	if (function_name.empty()) {
		return nullptr;
	}
	return make_uniq<FunctionExpression>(function_name, vector<unique_ptr<ParsedExpression>>());
}

BindResult ExpressionBinder::BindExpression(LambdaRefExpression &lambda_ref, idx_t depth) {
	if (!lambda_params || lambda_ref.lambda_idx >= lambda_params->size()) {
		throw InternalException("Lambda parameter \"%s\" bound outside of its lambda", lambda_ref.column_name);
	}
	return (*lambda_params)[lambda_ref.lambda_idx].Bind(lambda_ref, depth);
}

bool TypeIsUnnamedStruct(const LogicalType &type) {
	return type.id() == LogicalTypeId::STRUCT && StructType::IsUnnamed(type);
}

} // namespace vellum
