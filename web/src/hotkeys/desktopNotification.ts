// A desktop notification through the web view's own notifications, which
// reach the session's notification server; the program grants them to its
// pages. A notification that cannot be shown is printed instead.

export async function showDesktopNotification(title: string, body: string): Promise<void> {
  try {
    if (Notification.permission !== 'granted' && (await Notification.requestPermission()) !== 'granted') {
      console.warn('notifications are not permitted:', title, body);
      return;
    }
    new Notification(title, { body });
  } catch (e) {
    console.error('could not show the notification', title, e);
  }
}
