#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_binder/constant_binder.hpp"

namespace vellum {

void Binder::BindDefaultValues(const ColumnList &columns, vector<unique_ptr<Expression>> &bound_defaults,
                               const std::string &catalog_name, const std::string &schema_name) {
	// names in a default resolve where the table lives, whoever inserts into it
	auto schema = schema_name.empty() ? std::string("main") : schema_name;
	vector<CatalogSearchEntry> search_path;
	search_path.emplace_back(catalog_name, schema);
	if (schema != "main") {
		search_path.emplace_back(catalog_name, "main");
	}
	auto default_binder = Binder::CreateBinder(context, this);
	default_binder->entry_retriever.SetSearchPath(std::move(search_path));

	for (auto &column : columns.Physical()) {
		unique_ptr<Expression> bound_default;
		if (column.HasDefaultValue()) {
			auto default_copy = column.DefaultValue().Copy();
			if (default_copy->HasParameter()) {
				throw BinderException("DEFAULT values cannot contain parameters");
			}
			ConstantBinder constant_binder(*default_binder, context, "DEFAULT value");
			constant_binder.target_type = column.Type();
			bound_default = constant_binder.Bind(default_copy);
		} else {
			bound_default = make_uniq<BoundConstantExpression>(Value(column.Type()));
		}
		bound_defaults.push_back(std::move(bound_default));
	}
}

} // namespace vellum
