#include "vellum/common/multi_file/column_mapper.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/multi_file/multi_file_column_mapper.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"

namespace vellum {

namespace {

//! The name a bound column is looked up by: its identifier's text when it has one.
std::string LookupName(const MultiFileColumnDefinition &column) {
	if (!column.identifier.IsNull()) {
		return column.identifier.ToString();
	}
	return column.name;
}

} // namespace

ColumnMapper::~ColumnMapper() = default;

unique_ptr<Expression> FieldIdMapper::GetDefault(const MultiFileColumnDefinition &column) {
	auto &default_expression = *column.default_expression;
	if (default_expression.GetExpressionType() != ExpressionType::VALUE_CONSTANT) {
		throw NotImplementedException("Default expression that isn't constant is not supported yet");
	}
	return make_uniq<BoundConstantExpression>(default_expression.Cast<ConstantExpression>().value);
}

NameMapper::NameMapper(const MultiFileColumnMapper &column_mapper,
                       const vector<MultiFileColumnDefinition> &local_columns)
    : column_mapper(column_mapper) {
	for (idx_t i = 0; i < local_columns.size(); i++) {
		// emplace keeps the first of two names equal but for case
		name_map.emplace(local_columns[i].name, i);
	}
}

unique_ptr<ColumnMapper> NameMapper::Create(const vector<MultiFileColumnDefinition> &local_columns) const {
	return make_uniq<NameMapper>(column_mapper, local_columns);
}

optional_idx NameMapper::Find(const MultiFileColumnDefinition &column) const {
	auto entry = name_map.find(LookupName(column));
	if (entry == name_map.end()) {
		return optional_idx();
	}
	return optional_idx(entry->second);
}

unique_ptr<Expression> NameMapper::GetDefaultExpression(const MultiFileColumnDefinition &column,
                                                        bool is_root) const {
	if (column.default_expression) {
		return FieldIdMapper::GetDefault(column);
	}
	if (is_root) {
		column_mapper.ThrowColumnNotFoundError(LookupName(column));
	}
	return make_uniq<BoundConstantExpression>(Value(column.type));
}

FieldIdMapper::FieldIdMapper(const vector<MultiFileColumnDefinition> &local_columns) {
	for (idx_t i = 0; i < local_columns.size(); i++) {
		auto &identifier = local_columns[i].identifier;
		if (identifier.IsNull()) {
			break;
		}
		field_id_map.emplace(identifier.GetValue<int32_t>(), i);
	}
}

unique_ptr<ColumnMapper> FieldIdMapper::Create(const vector<MultiFileColumnDefinition> &local_columns) const {
	return make_uniq<FieldIdMapper>(local_columns);
}

optional_idx FieldIdMapper::Find(const MultiFileColumnDefinition &column) const {
	if (column.identifier.IsNull()) {
		return optional_idx();
	}
	auto entry = field_id_map.find(column.identifier.GetValue<int32_t>());
	if (entry == field_id_map.end()) {
		return optional_idx();
	}
	return optional_idx(entry->second);
}

unique_ptr<Expression> FieldIdMapper::GetDefaultExpression(const MultiFileColumnDefinition &column,
                                                           bool is_root) const {
	if (!column.default_expression) {
		throw InternalException("No default expression in FieldId Map");
	}
	return GetDefault(column);
}

} // namespace vellum
