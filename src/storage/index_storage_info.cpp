#include "vellum/storage/index_storage_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

void IndexStorageInfo::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<std::string>(100, "name", name);
	serializer.WritePropertyWithDefault<idx_t>(101, "root", root);
	// allocator descriptions come with the index storage; none is written yet
	serializer.OnOptionalPropertyBegin(102, "allocator_infos", false);
	serializer.OnOptionalPropertyEnd(false);
	bool has_options = !options.empty();
	serializer.OnOptionalPropertyBegin(103, "options", has_options);
	if (has_options) {
		serializer.OnListBegin(options.size());
		for (auto &entry : options) {
			serializer.OnObjectBegin();
			serializer.WriteProperty(0, "key", entry.first);
			serializer.WriteProperty(1, "value", entry.second);
			serializer.OnObjectEnd();
		}
		serializer.OnListEnd();
	}
	serializer.OnOptionalPropertyEnd(has_options);
}

IndexStorageInfo IndexStorageInfo::Deserialize(Deserializer &deserializer) {
	IndexStorageInfo result;
	result.name = deserializer.ReadPropertyWithDefault<std::string>(100, "name");
	result.root = deserializer.ReadPropertyWithDefault<idx_t>(101, "root");
	if (deserializer.OnOptionalPropertyBegin(102, "allocator_infos")) {
		throw InvalidInputException("Cannot load the stored data of index \"%s\": index storage is not supported yet",
		                            result.name);
	}
	deserializer.OnOptionalPropertyEnd(false);
	bool has_options = deserializer.OnOptionalPropertyBegin(103, "options");
	if (has_options) {
		auto count = deserializer.OnListBegin();
		for (idx_t i = 0; i < count; i++) {
			deserializer.OnObjectBegin();
			auto key = deserializer.ReadProperty<std::string>(0, "key");
			auto value = deserializer.ReadProperty<Value>(1, "value");
			deserializer.OnObjectEnd();
			result.options[key] = std::move(value);
		}
		deserializer.OnListEnd();
	}
	deserializer.OnOptionalPropertyEnd(has_options);
	return result;
}

} // namespace vellum
