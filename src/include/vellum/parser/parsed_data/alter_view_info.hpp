#pragma once

#include "vellum/parser/parsed_data/alter_info.hpp"

#include <cstdint>
#include <string>

namespace vellum {

//! The kind of a view alteration. Persisted by value: never renumber.
enum class AlterViewType : uint8_t { INVALID = 0, RENAME_VIEW = 1 };

//! The base of every ALTER VIEW record.
struct AlterViewInfo : public AlterInfo {
	explicit AlterViewInfo(AlterViewType type);
	AlterViewInfo(AlterViewType type, AlterEntryData data);
	~AlterViewInfo() override;

	AlterViewType alter_view_type;

public:
	CatalogType GetCatalogType() const override { return CatalogType::VIEW_ENTRY; }
};

//! ALTER VIEW ... RENAME TO.
struct RenameViewInfo : public AlterViewInfo {
	RenameViewInfo();
	RenameViewInfo(AlterEntryData data, std::string new_view_name);
	~RenameViewInfo() override;

	std::string new_view_name;

public:
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
};

} // namespace vellum
