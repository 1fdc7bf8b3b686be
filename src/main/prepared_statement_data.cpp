#include "vellum/main/prepared_statement_data.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/execution/physical_plan.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/transaction/transaction.hpp"

namespace vellum {

PreparedStatementData::PreparedStatementData(StatementType type) : statement_type(type) {}

PreparedStatementData::~PreparedStatementData() = default;

void PreparedStatementData::CheckParameterCount(idx_t count) {
	auto expected = properties.parameter_count;
	if (count != expected) {
		throw BinderException("Parameter/argument count mismatch for prepared statement. Expected %llu, got %llu",
		                      expected, count);
	}
}

bool PreparedStatementData::RequireRebind(ClientContext &context,
                                          optional_ptr<case_insensitive_bound_parameter_data_t> values) {
	CheckParameterCount(values ? values->size() : 0);
	if (!parsed_statement) {
		throw InternalException("Prepared statement without unbound statement");
	}
	if (properties.always_require_rebind) {
		return true;
	}
	if (!properties.bound_all_parameters) {
		return true;
	}
	if (values) {
		for (auto &entry : parameter_map) {
			auto supplied = values->find(entry.first);
			if (supplied == values->end()) {
				break;
			}
			if (supplied->second.value.type() != entry.second->return_type) {
				return true;
			}
		}
	}
	for (auto &entry : properties.read_databases) {
		if (!CheckCatalogIdentity(context, entry.first, entry.second)) {
			return true;
		}
	}
	for (auto &entry : properties.modified_databases) {
		if (!CheckCatalogIdentity(context, entry.first, entry.second)) {
			return true;
		}
	}
	return false;
}

void PreparedStatementData::Bind(case_insensitive_bound_parameter_data_t values) {
	CheckParameterCount(values.size());
	for (auto &entry : parameter_map) {
		auto &identifier = entry.first;
		auto supplied = values.find(identifier);
		if (supplied == values.end()) {
			throw BinderException("Could not find parameter with identifier %s", identifier);
		}
		auto &parameter = *entry.second;
		auto value = supplied->second.value;
		if (!value.DefaultTryCastAs(parameter.return_type, false)) {
			throw BinderException(
			    "Type mismatch for binding parameter with identifier %s, expected type %s but got type %s", identifier,
			    parameter.return_type.ToString(), supplied->second.value.type().ToString());
		}
		parameter.value = std::move(value);
	}
}

bool PreparedStatementData::TryGetType(const std::string &identifier, LogicalType &result) {
	auto entry = parameter_map.find(identifier);
	if (entry == parameter_map.end()) {
		return false;
	}
	auto &parameter = *entry->second;
	if (parameter.return_type.id() != LogicalTypeId::INVALID) {
		result = parameter.return_type;
	} else {
		result = parameter.value.type();
	}
	return true;
}

LogicalType PreparedStatementData::GetType(const std::string &identifier) {
	LogicalType result;
	if (!TryGetType(identifier, result)) {
		throw BinderException("Could not find parameter identified with: %s", identifier);
	}
	return result;
}

void BindPreparedStatementParameters(PreparedStatementData &statement, const PendingQueryParameters &parameters) {
	case_insensitive_bound_parameter_data_t owned_values;
	if (parameters.parameters) {
		owned_values = *parameters.parameters;
	}
	statement.Bind(std::move(owned_values));
}

bool CheckCatalogIdentity(ClientContext &context, const std::string &catalog_name,
                          const StatementProperties::CatalogIdentity &catalog_identity) {
	// A catalog that keeps no version cannot tell whether it changed.
	if (catalog_identity.catalog_version == DConstants::INVALID_INDEX) {
		return false;
	}
	auto database = DatabaseManager::Get(context).GetDatabase(context, catalog_name);
	if (!database) {
		throw BinderException("Prepared statement requires database %s but it was not attached", catalog_name);
	}
	Transaction::Get(context, *database);
	auto &catalog = database->GetCatalog();
	auto current_version = catalog.GetCatalogVersion(context);
	return current_version.IsValid() && current_version.GetIndex() == catalog_identity.catalog_version &&
	       catalog.GetOid() == catalog_identity.catalog_oid;
}

} // namespace vellum
