#pragma once
// The device's local-notification service: reminders that the system shows at a given local time
// on a channel of the app, each under an id of the app's choosing (a new one replaces a pending
// one of the same id).

#include <string>

#include "platform/base/clock.h"

namespace lumidell {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the system's default
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
};

struct LocalNotification {
  int id = 0;
  std::string channel;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  platform::CalendarTime fireTime;  // device local time, no repeat
};

class ILocalNotifications {
 public:
  virtual ~ILocalNotifications() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void Send(const LocalNotification& notification) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  // The changes since the last call are final: a service that keeps its reminders somewhere
  // stores them now, and only when they differ from what it stored.
  virtual void Flush() {}
};

}  // namespace lumidell
