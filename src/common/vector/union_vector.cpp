#include "vellum/common/exception.hpp"
#include "vellum/common/types/vector.hpp"

#include <cstring>

namespace vellum {

const Vector &UnionVector::GetTags(const Vector &vector) {
	return *StructVector::GetEntries(vector)[0];
}

Vector &UnionVector::GetTags(Vector &vector) {
	return *StructVector::GetEntries(vector)[0];
}

const Vector &UnionVector::GetMember(const Vector &vector, idx_t member_index) {
	return *StructVector::GetEntries(vector)[member_index + 1];
}

Vector &UnionVector::GetMember(Vector &vector, idx_t member_index) {
	return *StructVector::GetEntries(vector)[member_index + 1];
}

bool UnionVector::TryGetTag(const Vector &vector, idx_t index, uint8_t &tag) {
	auto &tag_vector = GetTags(vector);
	switch (tag_vector.GetVectorType()) {
	case VectorType::DICTIONARY_VECTOR: {
		auto mapped_index = DictionaryVector::SelVector(tag_vector).GetIndex(index);
		auto &child = DictionaryVector::Child(tag_vector);
		if (FlatVector::IsNull(child, mapped_index)) {
			return false;
		}
		tag = ConstantVector::GetData<uint8_t>(child)[mapped_index];
		return true;
	}
	case VectorType::CONSTANT_VECTOR:
		if (ConstantVector::IsNull(tag_vector)) {
			return false;
		}
		tag = ConstantVector::GetData<uint8_t>(tag_vector)[0];
		return true;
	default:
		if (FlatVector::IsNull(tag_vector, index)) {
			return false;
		}
		tag = FlatVector::GetData<uint8_t>(tag_vector)[index];
		return true;
	}
}

void UnionVector::SetToMember(Vector &union_vector, uint8_t tag, Vector &member_vector, idx_t count,
                              bool keep_tags_for_null) {
	GetMember(union_vector, tag).Reference(member_vector);
	auto &tag_vector = GetTags(union_vector);
	if (member_vector.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		// makes every child constant as well
		union_vector.SetVectorType(VectorType::CONSTANT_VECTOR);
		ConstantVector::GetData<uint8_t>(tag_vector)[0] = tag;
		bool is_null = !keep_tags_for_null && ConstantVector::IsNull(member_vector);
		ConstantVector::SetNull(union_vector, is_null);
		ConstantVector::SetNull(tag_vector, is_null);
	} else {
		union_vector.SetVectorType(VectorType::FLAT_VECTOR);
		auto &member = GetMember(union_vector, tag);
		member.Flatten(count);
		auto &member_validity = FlatVector::Validity(member);
		if (member_validity.AllValid()) {
			// every row holds the member: one constant tag serves them all
			tag_vector.SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::GetData<uint8_t>(tag_vector)[0] = tag;
			ConstantVector::SetNull(tag_vector, false);
			auto &union_validity = FlatVector::Validity(union_vector);
			if (!union_validity.AllValid()) {
				union_validity.SetAllValid(count);
			}
		} else {
			tag_vector.SetVectorType(VectorType::FLAT_VECTOR);
			if (keep_tags_for_null) {
				FlatVector::Validity(tag_vector).SetAllValid(count);
				FlatVector::Validity(union_vector).SetAllValid(count);
			} else {
				FlatVector::SetValidity(union_vector, member_validity);
				FlatVector::SetValidity(tag_vector, member_validity);
			}
			auto tag_data = FlatVector::GetData<uint8_t>(tag_vector);
			memset(tag_data, tag, count);
		}
	}
	auto member_count = UnionType::GetMemberCount(union_vector.GetType());
	for (idx_t i = 0; i < member_count; i++) {
		if (i == tag) {
			continue;
		}
		auto &other_member = GetMember(union_vector, i);
		other_member.SetVectorType(VectorType::CONSTANT_VECTOR);
		ConstantVector::SetNull(other_member, true);
	}
}

UnionInvalidReason UnionVector::CheckUnionValidity(Vector &union_vector, idx_t count, const SelectionVector &sel) {
	auto member_count = UnionType::GetMemberCount(union_vector.GetType());
	if (member_count == 0) {
		return UnionInvalidReason::NO_MEMBERS;
	}
	UnifiedVectorFormat union_format;
	union_vector.ToUnifiedFormat(count, union_format);
	UnifiedVectorFormat tag_format;
	GetTags(union_vector).ToUnifiedFormat(count, tag_format);
	vector<UnifiedVectorFormat> member_formats(member_count);
	for (idx_t member_idx = 0; member_idx < member_count; member_idx++) {
		GetMember(union_vector, member_idx).ToUnifiedFormat(count, member_formats[member_idx]);
	}
	auto tags = UnifiedVectorFormat::GetData<uint8_t>(tag_format);
	for (idx_t row = 0; row < count; row++) {
		auto outer_row = sel.GetIndex(row);
		// the union's own validity is read through its layout (dictionary or constant)
		if (!union_format.validity.RowIsValid(union_format.sel->GetIndex(outer_row))) {
			continue;
		}
		auto tag_index = tag_format.sel->GetIndex(outer_row);
		if (!tag_format.validity.RowIsValid(tag_index)) {
			return UnionInvalidReason::NULL_TAG;
		}
		auto tag = tags[tag_index];
		if (tag >= member_count) {
			return UnionInvalidReason::TAG_OUT_OF_RANGE;
		}
		bool found_valid = false;
		for (idx_t member_idx = 0; member_idx < member_count; member_idx++) {
			auto &member_format = member_formats[member_idx];
			if (!member_format.validity.RowIsValid(member_format.sel->GetIndex(outer_row))) {
				continue;
			}
			if (found_valid) {
				return UnionInvalidReason::VALIDITY_OVERLAP;
			}
			if (member_idx != tag) {
				return UnionInvalidReason::TAG_MISMATCH;
			}
			found_valid = true;
		}
	}
	return UnionInvalidReason::VALID;
}

} // namespace vellum
