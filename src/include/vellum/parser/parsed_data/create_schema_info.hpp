#pragma once

#include "vellum/parser/parsed_data/create_info.hpp"

namespace vellum {

//! CREATE SCHEMA: the schema to create is the base's `schema`.
struct CreateSchemaInfo : public CreateInfo {
	//! The schema "main", no catalog, not temporary, not internal, ERROR_ON_CONFLICT.
	CreateSchemaInfo();

public:
	unique_ptr<CreateInfo> Copy() const override;
	std::string ToString() const override;
};

} // namespace vellum
