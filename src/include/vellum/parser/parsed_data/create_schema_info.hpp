#pragma once

#include "vellum/parser/parsed_data/create_info.hpp"

namespace vellum {

class Deserializer;
class Serializer;

//! CREATE SCHEMA: the schema to create is the base's `schema`.
struct CreateSchemaInfo : public CreateInfo {
	//! The schema "main", no catalog, not temporary, not internal, ERROR_ON_CONFLICT.
	CreateSchemaInfo();

public:
	unique_ptr<CreateInfo> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	//! Reads the kind's own properties; called by CreateInfo::Deserialize only.
	static unique_ptr<CreateInfo> Deserialize(Deserializer &deserializer);
	std::string ToString() const override;
};

} // namespace vellum
