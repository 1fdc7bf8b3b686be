#include "vellum/common/multi_file/multi_file_options.hpp"

#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/function/table_function.hpp"

namespace vellum {

bool MultiFileOptions::AnySet() const {
	return filename || hive_partitioning || union_by_name;
}

void MultiFileOptions::AddBatchInfo(BindInfo &bind_info) const {
	bind_info.InsertOption("filename", Value(filename_column));
	bind_info.InsertOption("hive_partitioning", Value::BOOLEAN(hive_partitioning));
	bind_info.InsertOption("auto_detect_hive_partitioning", Value::BOOLEAN(auto_detect_hive_partitioning));
	bind_info.InsertOption("union_by_name", Value::BOOLEAN(union_by_name));
	bind_info.InsertOption("hive_types_autocast", Value::BOOLEAN(hive_types_autocast));
}

void MultiFileOptions::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<bool>(100, "filename", filename, false);
	serializer.WritePropertyWithDefault<bool>(101, "hive_partitioning", hive_partitioning, false);
	serializer.WritePropertyWithDefault<bool>(102, "auto_detect_hive_partitioning", auto_detect_hive_partitioning,
	                                          true);
	serializer.WritePropertyWithDefault<bool>(103, "union_by_name", union_by_name, false);
	serializer.WritePropertyWithDefault<bool>(104, "hive_types_autocast", hive_types_autocast, true);
	serializer.WritePropertyWithDefault(105, "hive_types_schema", hive_types_schema);
	serializer.WritePropertyWithDefault<std::string>(106, "filename_column", filename_column, "filename");
}

MultiFileOptions MultiFileOptions::Deserialize(Deserializer &deserializer) {
	MultiFileOptions result;
	deserializer.ReadPropertyWithExplicitDefault<bool>(100, "filename", result.filename, false);
	deserializer.ReadPropertyWithExplicitDefault<bool>(101, "hive_partitioning", result.hive_partitioning, false);
	deserializer.ReadPropertyWithExplicitDefault<bool>(102, "auto_detect_hive_partitioning",
	                                                   result.auto_detect_hive_partitioning, true);
	deserializer.ReadPropertyWithExplicitDefault<bool>(103, "union_by_name", result.union_by_name, false);
	deserializer.ReadPropertyWithExplicitDefault<bool>(104, "hive_types_autocast", result.hive_types_autocast,
	                                                   true);
	deserializer.ReadPropertyWithDefault(105, "hive_types_schema", result.hive_types_schema);
	deserializer.ReadPropertyWithExplicitDefault<std::string>(106, "filename_column", result.filename_column,
	                                                          "filename");
	return result;
}

} // namespace vellum
