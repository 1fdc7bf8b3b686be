#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/storage/arena_allocator.hpp"

#include <iterator>
#include <type_traits>
#include <utility>

namespace vellum {

//! A singly linked list whose nodes live in an arena: appending allocates nothing on the
//! general heap, and the nodes go away with the arena (never one by one, so elements cannot
//! be removed). The list must not outlive its arena. Not thread-safe; lists built during
//! planning are only read afterwards. The arena never runs destructors, so the elements
//! must not need one.
template <class T>
class ArenaLinkedList {
	static_assert(std::is_trivially_destructible<T>::value, "arena nodes are never destroyed");

	struct Node {
		template <class... ARGS>
		explicit Node(ARGS &&...args) : value(std::forward<ARGS>(args)...) {}
		Node *next = nullptr;
		T value;
	};

	template <class NODE, class VALUE>
	class Iterator {
	public:
		using iterator_category = std::forward_iterator_tag;
		using value_type = T;
		using difference_type = std::ptrdiff_t;
		using pointer = VALUE *;
		using reference = VALUE &;

		explicit Iterator(NODE *node) : node(node) {}
		VALUE &operator*() const { return node->value; }
		VALUE *operator->() const { return &node->value; }
		Iterator &operator++() {
			node = node->next;
			return *this;
		}
		Iterator operator++(int) {
			auto previous = *this;
			node = node->next;
			return previous;
		}
		bool operator==(const Iterator &other) const { return node == other.node; }
		bool operator!=(const Iterator &other) const { return node != other.node; }

	private:
		NODE *node;
	};

public:
	using iterator = Iterator<Node, T>;
	using const_iterator = Iterator<const Node, const T>;

	explicit ArenaLinkedList(ArenaAllocator &arena) : arena(arena) {}
	ArenaLinkedList(const ArenaLinkedList &) = delete;
	ArenaLinkedList &operator=(const ArenaLinkedList &) = delete;

	void push_back(T value) { // NOLINT: mirrors the standard container naming
		Append(arena.Make<Node>(std::move(value)));
	}
	template <class... ARGS>
	void emplace_back(ARGS &&...args) { // NOLINT
		Append(arena.Make<Node>(std::forward<ARGS>(args)...));
	}

	//! The element at position index, found by walking from the head; InternalException
	//! beyond the last element.
	T &operator[](idx_t index) { return FindNode(index)->value; }
	const T &operator[](idx_t index) const { return FindNode(index)->value; }

	idx_t size() const { // NOLINT
		return count;
	}
	bool empty() const { // NOLINT
		return count == 0;
	}

	iterator begin() { // NOLINT
		return iterator(head);
	}
	iterator end() { // NOLINT
		return iterator(nullptr);
	}
	const_iterator begin() const { // NOLINT
		return const_iterator(head);
	}
	const_iterator end() const { // NOLINT
		return const_iterator(nullptr);
	}

private:
	void Append(Node *node) {
		if (tail) {
			tail->next = node;
		} else {
			head = node;
		}
		tail = node;
		count++;
	}

	Node *FindNode(idx_t index) const {
		auto node = head;
		for (idx_t i = 0; i < index && node; i++) {
			node = node->next;
		}
		if (!node) {
			throw InternalException("index out of bounds in ArenaLinkedList");
		}
		return node;
	}

	ArenaAllocator &arena;
	Node *head = nullptr;
	Node *tail = nullptr;
	idx_t count = 0;
};

} // namespace vellum
