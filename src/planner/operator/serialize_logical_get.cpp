// The stored form of a scan: the function by name and argument types, and either the bind
// data the function writes itself or the call's arguments, from which the reading side binds
// the function again against its own catalog.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/table_function_catalog_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"
#include "vellum/planner/operator/logical_get.hpp"

namespace vellum {

namespace {

//! The function the stored name and argument types name in the reader's catalog.
TableFunction LookupFunction(ClientContext &context, const std::string &name, const std::string &catalog_name,
                             const std::string &schema_name, const vector<LogicalType> &arguments,
                             const vector<LogicalType> &original_arguments) {
	auto catalog = catalog_name.empty() ? std::string("system") : catalog_name;
	auto schema = schema_name.empty() ? std::string("main") : schema_name;
	auto &entry = Catalog::GetEntry(context, CatalogType::TABLE_FUNCTION_ENTRY, catalog, schema, name);
	if (entry.type != CatalogType::TABLE_FUNCTION_ENTRY) {
		throw InternalException("DeserializeFunction - cant find catalog entry for function %s", name);
	}
	auto &function_entry = entry.Cast<TableFunctionCatalogEntry>();
	return function_entry.functions.GetFunctionByArguments(context,
	                                                       original_arguments.empty() ? arguments : original_arguments);
}

} // namespace

void LogicalGet::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WriteProperty(200, "table_index", table_index);
	serializer.WriteProperty(201, "returned_types", returned_types);
	serializer.WriteProperty(202, "names", names);
	serializer.WriteProperty(204, "projection_ids", projection_ids);
	serializer.WriteProperty(205, "table_filters", table_filters);
	serializer.WriteProperty(500, "name", function.name);
	serializer.WriteProperty(501, "arguments", function.arguments);
	serializer.WriteProperty(502, "original_arguments", function.original_arguments);
	serializer.WritePropertyWithDefault(505, "catalog_name", function.catalog_name, std::string());
	serializer.WritePropertyWithDefault(506, "schema_name", function.schema_name, std::string());
	bool has_serialize = function.serialize != nullptr;
	serializer.WriteProperty(503, "has_serialize", has_serialize);
	if (has_serialize) {
		serializer.WriteObjectProperty(
		    504, "function_data", [&](Serializer &object) { function.serialize(object, bind_data.get(), function); });
	} else {
		serializer.WriteProperty(206, "parameters", parameters);
		serializer.WriteProperty(207, "named_parameters", named_parameters);
		serializer.WriteProperty(208, "input_table_types", input_table_types);
		serializer.WriteProperty(209, "input_table_names", input_table_names);
	}
	serializer.WriteProperty(210, "projected_input", projected_input);
	serializer.WritePropertyWithDefault(211, "column_indexes", column_ids);
	serializer.WritePropertyWithDefault(212, "extra_info", extra_info, ExtraOperatorInfo());
	serializer.WritePropertyWithDefault(213, "ordinality_idx", ordinality_idx);
}

unique_ptr<LogicalOperator> LogicalGet::Deserialize(Deserializer &deserializer) {
	auto result = unique_ptr<LogicalGet>(new LogicalGet());
	deserializer.ReadProperty(200, "table_index", result->table_index);
	deserializer.ReadProperty(201, "returned_types", result->returned_types);
	deserializer.ReadProperty(202, "names", result->names);
	auto legacy_column_ids = deserializer.ReadPropertyWithDefault<vector<idx_t>>(203, "column_ids");
	deserializer.ReadProperty(204, "projection_ids", result->projection_ids);
	deserializer.ReadProperty(205, "table_filters", result->table_filters);

	auto &context = deserializer.Get<ClientContext &>();
	auto name = deserializer.ReadProperty<std::string>(500, "name");
	auto arguments = deserializer.ReadProperty<vector<LogicalType>>(501, "arguments");
	auto original_arguments = deserializer.ReadProperty<vector<LogicalType>>(502, "original_arguments");
	auto catalog_name = deserializer.ReadPropertyWithExplicitDefault<std::string>(505, "catalog_name", std::string());
	auto schema_name = deserializer.ReadPropertyWithExplicitDefault<std::string>(506, "schema_name", std::string());
	auto function = LookupFunction(context, name, catalog_name, schema_name, arguments, original_arguments);
	auto has_serialize = deserializer.ReadProperty<bool>(503, "has_serialize");
	if (has_serialize) {
		function.arguments = std::move(arguments);
		function.original_arguments = std::move(original_arguments);
	}
	result->function = std::move(function);

	if (has_serialize) {
		if (!result->function.deserialize) {
			throw SerializationException("Function requires deserialization but no deserialization function for %s",
			                             result->function.name);
		}
		deserializer.ReadObjectProperty(504, "function_data", [&](Deserializer &object) {
			result->bind_data = result->function.deserialize(object, result->function);
		});
	} else {
		deserializer.ReadProperty(206, "parameters", result->parameters);
		deserializer.ReadProperty(207, "named_parameters", result->named_parameters);
		deserializer.ReadProperty(208, "input_table_types", result->input_table_types);
		deserializer.ReadProperty(209, "input_table_names", result->input_table_names);
	}
	deserializer.ReadProperty(210, "projected_input", result->projected_input);
	deserializer.ReadPropertyWithDefault(211, "column_indexes", result->column_ids);
	deserializer.ReadPropertyWithExplicitDefault(212, "extra_info", result->extra_info, ExtraOperatorInfo());
	deserializer.ReadPropertyWithDefault(213, "ordinality_idx", result->ordinality_idx);

	if (!legacy_column_ids.empty()) {
		if (!result->column_ids.empty()) {
			throw SerializationException(
			    "LogicalGet::Deserialize - either column_ids or column_indexes should be set - not both");
		}
		for (auto column_id : legacy_column_ids) {
			result->column_ids.emplace_back(column_id);
		}
	}

	auto &get = *result;
	if (has_serialize) {
		if (get.function.get_virtual_columns) {
			get.virtual_columns = get.function.get_virtual_columns(context, get.bind_data.get());
		}
		return std::move(result);
	}
	// the arguments were stored: bind the function again against this catalog
	if (!get.function.bind) {
		throw InternalException("Table function \"%s\" has neither bind nor (de)serialize", get.function.name);
	}
	TableFunctionRef empty_ref;
	TableFunctionBindInput input(get.parameters, get.named_parameters, get.input_table_types, get.input_table_names,
	                             get.function.function_info.get(), nullptr, get.function, empty_ref);
	vector<LogicalType> bind_return_types;
	vector<std::string> bind_names;
	get.bind_data = get.function.bind(context, input, bind_return_types, bind_names);
	if (get.ordinality_idx.IsValid()) {
		auto position = get.ordinality_idx.GetIndex();
		if (position > bind_return_types.size()) {
			throw SerializationException("Table function deserialization failure - ordinality index out of range");
		}
		bind_return_types.insert(bind_return_types.begin() + NumericCast<int64_t>(position), LogicalType::BIGINT);
	}
	if (get.function.get_virtual_columns) {
		get.virtual_columns = get.function.get_virtual_columns(context, get.bind_data.get());
	}
	for (auto &column_index : get.column_ids) {
		auto column_id = column_index.GetPrimaryIndex();
		if (IsVirtualColumn(column_id)) {
			if (get.virtual_columns.find(column_id) == get.virtual_columns.end()) {
				throw SerializationException(
				    "Table function deserialization failure - could not find virtual column with id %d", column_id);
			}
			continue;
		}
		auto &bound_type = bind_return_types[column_id];
		auto &stored_type = get.returned_types[column_id];
		if (bound_type != stored_type) {
			throw SerializationException("Table function deserialization failure in function \"%s\" - column with "
			                             "name %s was serialized with type %s, but now has type %s",
			                             get.function.name, get.names[column_id], stored_type, bound_type);
		}
	}
	get.returned_types = std::move(bind_return_types);
	return std::move(result);
}

} // namespace vellum
