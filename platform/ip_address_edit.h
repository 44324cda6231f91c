#pragma once
// The IP-address control: four fields of 0 to 255 separated by dots.  Typing a dot, or a third
// digit, moves on to the next field.  The value is a number whose most significant byte is the
// first field.
//
// User-interface thread only.
#include <QWidget>

#include <array>
#include <cstdint>

class QLineEdit;

class IpAddressEdit : public QWidget {
    Q_OBJECT
  public:
    explicit IpAddressEdit(QWidget *parent = nullptr);

    std::uint32_t value() const;
    void setValue(std::uint32_t address);
    /// "a.b.c.d" as shown, an empty field counting as 0.
    QString text() const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void onEdited(int index);
    std::array<QLineEdit *, 4> m_fields{};
};
