// A set of names, or of pairs of names, held compactly enough for millions of them: each key's UTF-16 once, in
// large blocks, found through an open-addressing table of hashes.
#pragma once

#include <QStringView>
#include <QtGlobal>

#include <memory>
#include <vector>

class NameSet
{
public:
    NameSet();
    bool contains(QStringView first, QStringView second = {}) const;
    // The key's index (0, 1, ... in the order the keys were added), or -1 when the set does not hold it.
    qsizetype indexOf(QStringView first, QStringView second = {}) const;
    // Adds the key unless the set holds it already; its index either way.
    qsizetype insert(QStringView first, QStringView second = {});
    qsizetype size() const { return static_cast<qsizetype>(m_keys.size()); }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 key = 0; // 1 + the key's index in m_keys; 0 marks an empty slot
    };
    static quint32 hashOf(QStringView first, QStringView second);
    // The index of the slot that holds the key, or of the empty slot where it belongs.
    std::size_t find(quint32 hash, QStringView first, QStringView second) const;
    bool holds(const Slot &slot, QStringView first, QStringView second) const;
    const char16_t *store(QStringView first, QStringView second);
    void grow();

    std::vector<Slot> m_slots;
    // Each key: the lengths of its two parts (two UTF-16 units each), then the parts.
    std::vector<const char16_t *> m_keys;
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t *m_free = nullptr; // the unused rest of the last block
    qsizetype m_freeUnits = 0;
};
