/*
 * Pairs a manifold with the next element of a singly linked list, owning neither.
 */
#pragma once

namespace kestrune {

class ContactManifold;

// One element of the list of a reported pair's manifolds.
class ContactManifoldListElement
{
public:
	// The next element must already exist, so a list grows at its front, starting from an element
	// whose next is null.
	ContactManifoldListElement(ContactManifold *manifold, ContactManifoldListElement *next)
		: mManifold(manifold), mNext(next)
	{
	}
	ContactManifoldListElement(const ContactManifoldListElement &) = delete;
	ContactManifoldListElement &operator=(const ContactManifoldListElement &) = delete;

	ContactManifold *getContactManifold() const
	{
		return mManifold;
	}
	ContactManifoldListElement *getNext() const
	{
		return mNext;
	}

private:
	ContactManifold *mManifold;
	ContactManifoldListElement *mNext;
};

} // namespace kestrune
