#include "vellum/planner/collation_binding.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/collate_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/function_binder.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

#include <unordered_set>

namespace vellum {

namespace {

unique_ptr<Expression> BindCollationFunction(ClientContext &context, const ScalarFunction &function,
                                             unique_ptr<Expression> source) {
	vector<unique_ptr<Expression>> children;
	children.push_back(std::move(source));
	FunctionBinder function_binder(context);
	return function_binder.BindScalarFunction(function, std::move(children));
}

//! Wraps the source in the one overload of a system function.
bool PushSingleFunctionCollation(ClientContext &context, unique_ptr<Expression> &source, const char *function_name) {
	auto &catalog = Catalog::GetSystemCatalog(context);
	auto &entry = catalog.GetEntry(context, CatalogType::SCALAR_FUNCTION_ENTRY, "main", function_name)
	                  .Cast<ScalarFunctionCatalogEntry>();
	if (entry.functions.Size() != 1) {
		throw InternalException("%s should only have a single overload", function_name);
	}
	source = BindCollationFunction(context, entry.functions.GetFunctionByOffset(0), std::move(source));
	return true;
}

} // namespace

CollationBinding::CollationBinding() {
	RegisterCollation(CollationCallback(PushVarcharCollation));
	RegisterCollation(CollationCallback(PushTimeTZCollation));
	RegisterCollation(CollationCallback(PushIntervalCollation));
}

CollationBinding &CollationBinding::Get(ClientContext &context) {
	return DBConfig::GetConfig(context).GetCollationBinding();
}

CollationBinding &CollationBinding::Get(DatabaseInstance &db) {
	return DBConfig::GetConfig(db).GetCollationBinding();
}

void CollationBinding::RegisterCollation(CollationCallback callback) {
	collations.push_back(std::move(callback));
}

bool CollationBinding::PushCollation(ClientContext &context, unique_ptr<Expression> &source,
                                     const LogicalType &sql_type, CollationType type) const {
	for (auto &collation : collations) {
		if (collation.try_push_collation(context, source, sql_type, type)) {
			return true;
		}
	}
	return false;
}

bool PushVarcharCollation(ClientContext &context, unique_ptr<Expression> &source, const LogicalType &sql_type,
                          CollationType type) {
	if (sql_type.id() != LogicalTypeId::VARCHAR) {
		return false;
	}
	auto collation_text = StringType::GetCollation(sql_type);
	if (collation_text.empty()) {
		collation_text = DBConfig::GetSettingInternal(context, "default_collation", "").ToString();
	}
	collation_text = StringUtil::Lower(collation_text);
	if (collation_text.empty() || collation_text == "binary" || collation_text == "c" || collation_text == "posix") {
		return false;
	}
	auto &catalog = Catalog::GetSystemCatalog(context);
	auto names = StringUtil::Split(collation_text, ".");
	if (names.empty()) {
		// "." alone splits into nothing: it is looked up as a name of its own
		names.push_back(collation_text);
	}
	// all errors are raised before the source changes: the lookups come first
	vector<reference<CollateCatalogEntry>> entries;
	std::unordered_set<std::string> seen;
	for (auto &name : names) {
		if (name.empty() || !seen.insert(name).second) {
			continue;
		}
		auto &entry = catalog.GetEntry(context, CatalogType::COLLATION_ENTRY, "main", name);
		if (entry.type != CatalogType::COLLATION_ENTRY) {
			throw CatalogException("%s is not an %s", name, "collation");
		}
		auto &collation = entry.Cast<CollateCatalogEntry>();
		if (collation.combinable) {
			entries.insert(entries.begin(), collation);
		} else {
			if (!entries.empty() && !entries.back().get().combinable) {
				throw BinderException("Cannot combine collation types \"%s\" and \"%s\"", entries.back().get().name,
				                      collation.name);
			}
			entries.push_back(collation);
		}
	}
	for (auto &entry_ref : entries) {
		auto &collation = entry_ref.get();
		if (type == CollationType::COMBINABLE_COLLATIONS && !collation.combinable) {
			return false;
		}
		source = BindCollationFunction(context, collation.function, std::move(source));
	}
	return true;
}

bool PushTimeTZCollation(ClientContext &context, unique_ptr<Expression> &source, const LogicalType &sql_type,
                         CollationType type) {
	if (sql_type.id() != LogicalTypeId::TIME_TZ) {
		return false;
	}
	return PushSingleFunctionCollation(context, source, "timetz_byte_comparable");
}

bool PushIntervalCollation(ClientContext &context, unique_ptr<Expression> &source, const LogicalType &sql_type,
                           CollationType type) {
	if (sql_type.id() != LogicalTypeId::INTERVAL) {
		return false;
	}
	return PushSingleFunctionCollation(context, source, "normalized_interval");
}

bool ExpressionBinder::PushCollation(ClientContext &context, unique_ptr<Expression> &source,
                                     const LogicalType &sql_type, CollationType type) {
	return CollationBinding::Get(context).PushCollation(context, source, sql_type, type);
}

void ExpressionBinder::TestCollation(ClientContext &context, const std::string &collation) {
	unique_ptr<Expression> expr = make_uniq<BoundConstantExpression>(Value(""));
	PushCollation(context, expr, LogicalType::VARCHAR_COLLATION(collation), CollationType::ALL_COLLATIONS);
}

} // namespace vellum
