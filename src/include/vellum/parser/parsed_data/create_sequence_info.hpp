#pragma once

#include "vellum/parser/parsed_data/create_info.hpp"

#include <cstdint>
#include <limits>
#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! The options of CREATE SEQUENCE and ALTER SEQUENCE, each of which may be
//! written once.
enum class SequenceInfo : uint8_t {
	SEQ_START = 0,
	SEQ_INC = 1,
	SEQ_MIN = 2,
	SEQ_MAX = 3,
	SEQ_CYCLE = 4,
	SEQ_OWN = 5
};

//! CREATE SEQUENCE: the sequence's bounds, increment and start, and for a
//! stored sequence how often it has been used.
struct CreateSequenceInfo : public CreateInfo {
	CreateSequenceInfo();

	std::string name;
	//! How many values the sequence has handed out.
	uint64_t usage_count;
	int64_t increment;
	int64_t min_value;
	int64_t max_value;
	int64_t start_value;
	bool cycle;

public:
	unique_ptr<CreateInfo> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	//! Reads the kind's own properties; called by CreateInfo::Deserialize only.
	static unique_ptr<CreateInfo> Deserialize(Deserializer &deserializer);
	std::string ToString() const override;
};

} // namespace vellum
